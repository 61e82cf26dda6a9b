// The kinds of watch, and with each its cast: the seated pair (with the waitress walking by),
// the zoo's four and the office's supervisor. The levels pick one (LevelRules::watch).
#pragma once

enum class WatchKind { Seated, Zoo, Supervisor };
