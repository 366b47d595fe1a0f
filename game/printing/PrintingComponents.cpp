#include "printing/PrintingComponents.h"

#include "platform/LineRenderer.h"
#include "printing/ColourantEnter.h"
#include "printing/ColourantOuter.h"
#include "printing/ColourantPipe.h"
#include "printing/PipeMgr.h"
#include "printing/PrintMahcine.h"

namespace suds {

void RegisterPrintingComponents(ComponentRegistry& registry) {
  registry.AddOnce<LineRenderer>();  // the pipe's line; a registry without the platform set still draws it
  registry.AddOnce<PipeMgr>();
  registry.AddOnce<ColourantPipe>();
  registry.AddOnce<ColourantOuter>();
  registry.AddOnce<ColourantEnter>();
  registry.AddOnce<PrintMahcine>();
}

}  // namespace suds
