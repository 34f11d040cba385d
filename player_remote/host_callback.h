// hostCallback: the address the host hands over through CallbackAddress.
// The library keeps it and never reads or calls it.
#ifndef PLAYER_REMOTE_HOST_CALLBACK_H_
#define PLAYER_REMOTE_HOST_CALLBACK_H_

namespace player_remote {

class HostCallback {
 public:
  // Null, as at load.
  constexpr HostCallback() = default;

  // Replaces the kept address with `address`.
  void Store(const void* address) { hostCallback_ = address; }
  const void* address() const { return hostCallback_; }

 private:
  const void* hostCallback_ = nullptr;
};

}  // namespace player_remote

#endif  // PLAYER_REMOTE_HOST_CALLBACK_H_
