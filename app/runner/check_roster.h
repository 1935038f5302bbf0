#pragma once
// The part of the content check that looks at the building's monsters: the roster, its candidates and their
// wake-up volumes, as the greetings and the brains expect them.

#include "app/runner/check_failure.h"

namespace nw::runner {

/// Checks the loaded building scene (woken, nothing started):
/// - a MonstersManager whose arrays give every floor in play at each level two candidates or more, each
///   listed once, on a MonsterGreet that starts switched off with its brain (the MonsterMind on the same
///   object, switched off, patrolling its array's floor) and a close-up camera that is drawn while its
///   object, inactive at the start, is active; a candidate that shows only when woken starts hidden;
/// - each candidate and every route point of its brain on the navigation mesh, and its eye camera looking
///   along its body;
/// - each candidate patrolling slower and chasing faster than the player walks, and one nurse in the
/// building;
/// - every wake-up volume a trigger reachable from the player's start with every door open, naming at least
///   one candidate of the roster or a GirlGreetSpecial and nothing else; every candidate named by a volume
///   that stands in its own room (no door between them, so no lock the key placement sets keeps the monster
///   in a room it cannot leave).
void checkRoster(const ReportFailure& fail);

}  // namespace nw::runner
