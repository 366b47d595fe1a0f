#pragma once
// CreditLedger: running totals of the shop's money flows, kept by the game so that a long run
// can check that no credit is made or lost on the way (tests and the soak read it; nothing in
// the game decides by it). One per World.
//
//   paid     credits customers, VIPs and the donation box paid (laid on a pile, or straight
//            into the purse when no pile could take them)
//   inFlight credits of money piles (counters, donation box) flying to the money display
//   toPurse  credits that entered the purse
//   spent    credits the purse paid out, into buy pads and upgrade desks
//
// What holds between them (the soak test checks it): paid == change in (piles + inFlight) +
// toPurse; purse == start + toPurse - spent; spent == change in (pads' paid
// amounts + prices of the upgrades bought).
#include <cstdint>

namespace suds {

struct CreditLedger {
  static CreditLedger& Instance();

  int64_t paid = 0;
  int64_t inFlight = 0;
  int64_t toPurse = 0;
  int64_t spent = 0;
};

}  // namespace suds
