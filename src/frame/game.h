#pragma once

#include "display/display.h"
#include "display/pixel_buffers.h"
#include "display/screen_effects.h"
#include "display/vbe_screen.h"
#include "frame/game_info.h"
#include "frame/game_options.h"
#include "frame/random_generator.h"
#include "input/key_map.h"
#include "input/keyboard_driver.h"
#include "menu/config_menu.h"
#include "menu/hand_cursor.h"
#include "menu/inventory.h"
#include "menu/item_catalog.h"
#include "menu/item_menu.h"
#include "menu/main_menu.h"
#include "menu/slot_menu.h"
#include "menu/title_menu.h"
#include "party/party.h"
#include "party/party_globals.h"
#include "persons/person_set.h"
#include "save/save_slots.h"
#include "script/event_triggers.h"
#include "script/flag_list.h"
#include "script/script_commands.h"
#include "script/script_runner.h"
#include "script/script_trace.h"
#include "sound/sound_player.h"
#include "text/text_pen.h"
#include "text/text_window.h"
#include "world/map_globals.h"
#include "world/map_view.h"
#include "world/tile_bank.h"
#include "world/walking.h"
#include "world/world_map.h"

class Host;

// Every game object, in construction order, with the state they share. The objects reach
// each other through the Game they are built with. A Game is large: build it on the heap.
class Game {
 public:
  Game(Host& host, GameOptions options = {});
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Start-up, the main loop and shutdown; returns the exit status.
  int run();

  // Start-up, step by step, for the program and for whatever builds part of a game
  // (tests, the content tool's renderer). startUp runs them all in this order.
  void seedRandom();
  void allocateBuffers();
  // The display mode (1 or 2; 0 asks on the console) and the keyboard.
  void openScreen(int mode);
  void loadTileSets();
  // The tile sets and the person sprites: what a map is drawn with.
  void loadMapPictures();
  // The text pen, the text window and the menus draw into the back buffer.
  void pointDrawersAtBackBuffer();
  // False when the player chose Quit on the title menu.
  bool startUp();
  void mainLoop();
  void shutdown();
  // Settings that could not be read are told in the text window, once.
  void tellSettingsNotice();
  // A text of the game as the terminal and the window system read it (UTF-8).
  std::string forTheWorld(const std::string& text) const;

  // Shared state, ready before any game object is built.
  Host& host;
  GameOptions options;
  // What the game's own file says of it (its name, its words, the party's start).
  GameInfo info;
  RandomGenerator random;
  KeyboardDriver keyboard;
  PixelBuffers pixels;
  Display display;
  MapGlobals mapGlobals;
  PartyGlobals partyGlobals;
  // The engine's words in the game's language (English unless its file names others).
  EngineWords words;

  // The game objects, in their construction order.
  TextPen textPen;
  TextWindow textWindow;
  KeyMap keyMap;
  FlagList flagList;
  ScriptRunner scriptRunner;
  ScriptCommands scriptCommands;
  WorldMap worldMap;
  TileBank tileBank;
  Party party;
  PersonSet personSet;
  MainMenu mainMenu;
  ItemMenu itemMenu;
  HandCursor handCursor;
  ItemCatalog itemCatalog;
  Inventory inventory;

  // The player's saves and their panel (after the objects above, which they save).
  SaveSlots saveSlots;
  SlotMenu slotMenu;
  ConfigMenu configMenu;
  TitleMenu titleMenu;
  // What is heard: the scripts' music and sounds, mixed from the game clock.
  SoundPlayer soundPlayer;

  // Operations without state of their own that work on the objects above.
  ScreenEffects screenEffects;
  VbeScreen vbeScreen;
  MapView mapView;
  Walking walking;
  EventTriggers eventTriggers;
  ScriptTrace scriptTrace;

 private:
  // Escape on the map: true when the game is to end (asked first where the game's own
  // file wants it).
  bool leaveAsked();
  bool escapeAnswered_ = false;
};
