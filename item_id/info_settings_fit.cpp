// The build's check that Brevoid's Info settings fit the host's reply: the
// Info help topic, the longest text that holds them, is its fixed bytes and
// the settings in host-safe form, counted by the one rule of that form. A
// build whose settings are too long stops here, naming them.
#include "host_plugin/host_text_rule.h"
#include "host_plugin/reply_writer.h"
#include "item_id/info_settings.h"

#define BREVOID_STRINGIFY_VALUE(x) #x
#define BREVOID_STRINGIFY(x) BREVOID_STRINGIFY_VALUE(x)

static_assert(BREVOID_INFO_SETTINGS_FIXED_BYTES + host_plugin::HostSafeLength(BREVOID_AUTHOR) +
                      host_plugin::HostSafeLength(BREVOID_CONTACT) <=
                  host_plugin::kReplyCapacity - 1,
              "BREVOID_AUTHOR and BREVOID_CONTACT are too long: with them Brevoid's Info text "
              "would not fit the host's reply of " BREVOID_STRINGIFY(HOST_REPLY_CAPACITY) " bytes "
              "(HOST_REPLY_CAPACITY)");
