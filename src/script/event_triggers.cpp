#include "script/event_triggers.h"

#include "frame/game.h"

EventTriggers::EventTriggers(Game& game) : game_(game) {}

void EventTriggers::runStepEvent() {}

void EventTriggers::runActionEvent() {}

void EventTriggers::runAutomaticScripts() {}
