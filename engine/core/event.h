#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hl {

template <class... Args>
class Subscription;

// A list of handlers raised synchronously in the order they were added.
// Handlers added or removed while the event is being raised take effect from the next raise.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Event() = default;
  // A copy has the same handlers; the subscriptions stay with the original.
  Event(const Event& other) : handlers_(other.handlers_), lastToken_(other.lastToken_) {}
  Event& operator=(const Event& other) {
    handlers_ = other.handlers_;
    lastToken_ = other.lastToken_;
    return *this;
  }

  Token Add(Handler handler) {
    Token token = ++lastToken_;
    handlers_.push_back({token, std::move(handler)});
    return token;
  }

  // A handler that is removed when the returned subscription goes.
  [[nodiscard]] Subscription<Args...> Subscribe(Handler handler) {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return Subscription<Args...>(*this, Add(std::move(handler)));
  }

  void Remove(Token token) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [token](const Entry& e) { return e.token == token; }),
                    handlers_.end());
  }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot) {
      if (entry.handler) entry.handler(args...);
    }
  }

  void Clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }

 private:
  friend class Subscription<Args...>;

  struct Entry {
    Token token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  Token lastToken_ = 0;
  // Lives as long as the event, so that a subscription outliving it knows not to touch it.
  std::shared_ptr<bool> alive_;
};

// Owns one handler on an event and removes it when it is destroyed, reset or assigned over:
// kept as a member of the listening component, the handler goes with the component. An
// event that is gone first is left alone.
template <class... Args>
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::exchange(other.event_, nullptr);
      alive_ = std::move(other.alive_);
      token_ = other.token_;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (event_ && !alive_.expired()) event_->Remove(token_);
    event_ = nullptr;
    alive_.reset();
  }
  bool active() const { return event_ && !alive_.expired(); }

 private:
  friend class Event<Args...>;
  Subscription(Event<Args...>& event, typename Event<Args...>::Token token)
      : event_(&event), alive_(event.alive_), token_(token) {}

  Event<Args...>* event_ = nullptr;
  std::weak_ptr<bool> alive_;
  typename Event<Args...>::Token token_ = 0;
};

}  // namespace hl
