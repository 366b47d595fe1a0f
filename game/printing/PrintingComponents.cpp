#include "printing/PrintingComponents.h"

#include "platform/LineRenderer.h"
#include "printing/ColourantEnter.h"
#include "printing/ColourantOuter.h"
#include "printing/ColourantPipe.h"
#include "printing/PipeMgr.h"
#include "printing/PrintMahcine.h"

namespace suds {

namespace {

template <class T>
void AddOnce(ComponentRegistry& registry) {
  if (!registry.Has(T::kTypeName)) registry.Add<T>();
}

}  // namespace

void RegisterPrintingComponents(ComponentRegistry& registry) {
  AddOnce<LineRenderer>(registry);  // the pipe's line; a registry without the platform set still draws it
  AddOnce<PipeMgr>(registry);
  AddOnce<ColourantPipe>(registry);
  AddOnce<ColourantOuter>(registry);
  AddOnce<ColourantEnter>(registry);
  AddOnce<PrintMahcine>(registry);
}

}  // namespace suds
