// The build's check that Tunok's Info settings fit the host's reply: the
// Info text is its fixed bytes and the settings in host-safe form, counted
// by the one rule of that form. A build whose settings are too long stops
// here, naming them.
#include "host_plugin/host_text_rule.h"
#include "host_plugin/reply_writer.h"
#include "player_remote/info_settings.h"

#define TUNOK_STRINGIFY_VALUE(x) #x
#define TUNOK_STRINGIFY(x) TUNOK_STRINGIFY_VALUE(x)

static_assert(TUNOK_INFO_SETTINGS_FIXED_BYTES + host_plugin::HostSafeLength(TUNOK_AUTHOR) +
                      host_plugin::HostSafeLength(TUNOK_CONTACT) <=
                  host_plugin::kReplyCapacity - 1,
              "TUNOK_AUTHOR and TUNOK_CONTACT are too long: with them Tunok's Info text would "
              "not fit the host's reply of " TUNOK_STRINGIFY(HOST_REPLY_CAPACITY) " bytes "
              "(HOST_REPLY_CAPACITY)");
