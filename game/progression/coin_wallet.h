#pragma once

namespace game {

// Gains into UserData.Coins. A sum past what the store's integer holds stops at its end
// instead of wrapping round: a rich wallet must never turn into a debt.
struct CoinWallet {
  CoinWallet() = delete;

  // `coins` + `gain`, held within the int range.
  static int Sum(int coins, int gain);
  // Adds `gain` to the stored coins, raising the coin change event.
  static void Add(int gain);
};

}  // namespace game
