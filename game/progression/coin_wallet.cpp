/*
 * Sums in 64 bits and clamps before storing, so INT_MAX plus a gain of 1 stays at INT_MAX.
 */
#include "game/progression/coin_wallet.h"

#include <climits>

#include "game/foundation/user_data.h"

namespace game {

int CoinWallet::Sum(int coins, int gain) {
  const long long sum = static_cast<long long>(coins) + gain;
  if (sum > INT_MAX) return INT_MAX;
  return sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

void CoinWallet::Add(int gain) { UserData::SetCoins(Sum(UserData::Coins(), gain)); }

}  // namespace game
