#pragma once
// The two command protocols a printer speaks: V5G (MX series) and V5X (MXW01).

enum class TPrintProtocol { V5G, V5X };
