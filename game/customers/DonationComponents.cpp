#include "customers/DonationComponents.h"

#include "customers/Donator.h"
#include "machines/DonateMachine.h"
#include "machines/MalfunctionCell.h"
#include "machines/OnlineMachine.h"

namespace suds {

namespace {
template <class T>
void AddOnce(ComponentRegistry& r) {
  if (!r.Has(T::kTypeName)) r.Add<T>();
}
}  // namespace

void RegisterDonationComponents(ComponentRegistry& registry) {
  AddOnce<OnlineMachine>(registry);
  AddOnce<DonateMachine>(registry);
  AddOnce<Donator>(registry);
  AddOnce<MalfunctionCell>(registry);
}

}  // namespace suds
