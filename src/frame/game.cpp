#include "frame/game.h"

#include <string>

#include "base/latin1.h"
#include "base/screen_geometry.h"
#include "display/raw_image.h"
#include "host/host.h"
#include "host/program_exit.h"

Game::Game(Host& hostRef, GameOptions gameOptions)
    : host(hostRef),
      options(gameOptions),
      info(loadGameInfo(hostRef)),
      keyboard(hostRef),
      display(hostRef, pixels),
      textPen(display, pixels.backBuffer),
      textWindow(*this),
      keyMap(hostRef, keyboard),
      flagList(textWindow),
      scriptRunner(*this),
      scriptCommands(*this),
      worldMap(*this),
      tileBank(hostRef, pixels),
      party(*this),
      personSet(*this),
      mainMenu(*this),
      itemMenu(*this),
      handCursor(*this),
      itemCatalog(hostRef),
      inventory(*this),
      saveSlots(*this),
      slotMenu(*this),
      configMenu(*this),
      titleMenu(*this),
      soundPlayer(*this),
      screenEffects(*this),
      vbeScreen(*this),
      mapView(*this),
      walking(*this),
      eventTriggers(*this),
      scriptTrace(*this) {
  // The run's seed is decided here, once: the one given (the command line's, a
  // recording's), else the calendar time. The host records it from options.seed.
  if (!options.seed) options.seed = host.calendarSeconds();
  scriptTrace.enabled = options.trace;
  textPen.setLatin1(info.letters == GameInfo::Letters::Latin1);
  // Measured with the game's own letters; each fault told as the file's others are.
  std::vector<EngineWords::Problem> problems;
  words.use(info.words, textPen, problems);
  for (const EngineWords::Problem& problem : problems) {
    host.writeErr(std::string(GameInfo::kGamePath) + ":" + std::to_string(problem.line) + ": " +
                  (problem.warning ? "warning: " : "") + problem.message + "\n");
  }
  host.setWindowTitle(forTheWorld(info.windowTitle));
  // Saves are kept under the name the game's own file gives; without one the host names
  // the game by its folder.
  if (info.fromFile) host.setGameName(info.name);
  // The game's own file may start the party with other gold and items than the defaults.
  if (info.fromFile) {
    partyGlobals.gold = info.gold;
    inventory.startWith(info.items);
  }
}

int Game::run() {
  if (startUp()) mainLoop();
  shutdown();
  return 0;
}

void Game::allocateBuffers() {
  if (!pixels.allocate()) {
    host.writeErr("Not enough memory for the pixel buffers.\n");
    throw ProgramExit{1};
  }
}

void Game::seedRandom() { random.seed(*options.seed); }

void Game::openScreen(int mode) {
  vbeScreen.chooseDisplayMode(mode);
  keyboard.installKeyboard();
}

void Game::loadTileSets() {
  tileBank.loadBackgroundTiles();
  tileBank.loadObjectTiles();
  tileBank.loadForegroundTiles();
  tileBank.loadAnimatedTiles();
}

void Game::loadMapPictures() {
  loadTileSets();
  personSet.loadPersonSprites();
}

void Game::pointDrawersAtBackBuffer() {
  textPen.setColor(0xFFFF);
  textPen.setTarget(pixels.backBuffer, screen::kWidth);
  textPen.setPresentEachGlyph(0);
  textWindow.setTarget(pixels.backBuffer, screen::kWidth);
  mainMenu.setTarget(pixels.backBuffer, screen::kWidth);
  itemMenu.setTarget(pixels.backBuffer, screen::kWidth);
  slotMenu.setTarget(pixels.backBuffer, screen::kWidth);
  configMenu.setTarget(pixels.backBuffer, screen::kWidth);
  textPen.setPresentEachGlyph(1);
}

bool Game::startUp() {
  seedRandom();
  allocateBuffers();
  itemCatalog.load();
  // The command line (or a recording) wins over the game's own file.
  openScreen(options.mode != 0 ? options.mode : info.mode);
  loadMapPictures();
  pointDrawersAtBackBuffer();

  party.loadPlayers();
  party.loadFaces();

  loadRawImage(host, ".\\data\\title.raw", pixels.backBuffer, 43200);
  display.presentFrame();
  host.delayMs(1000);

  textPen.setPresentEachGlyph(1);
  std::string title = info.titleMessage;
  textWindow.showMessage(title.data());
  tellSettingsNotice();

  // A player who asked to go on at once skips the start script, unless the slot cannot
  // be loaded (said in the text window): then the game starts anew. A game maker's
  // --start begins a new game at once, too.
  bool loaded = options.loadSlot && slotMenu.loadAtStart(*options.loadSlot);
  if (!loaded && info.titleMenu && !options.start) {
    const TitleMenu::Outcome outcome = titleMenu.run();
    if (outcome == TitleMenu::Outcome::Quit) return false;
    loaded = outcome == TitleMenu::Outcome::Loaded;
  }
  if (!loaded) {
    for (const std::string& flag : options.flags) {
      flagList.setFlag(flag);
      scriptTrace.flagFromCommandLine(flag);
    }
    scriptRunner.runScript(".\\scripts\\start.bqs");
    // The leader is drawn with the first member's row of the person sheet.
    personSet.leaderLook = partyGlobals.partyMembers[0].gfx;
    // A game maker's test run may begin elsewhere, as the start script's own warp would.
    if (options.start) {
      const StartPlace& place = *options.start;
      walking.warp(place.x, place.y, place.map,
                   static_cast<std::uint8_t>(place.facing.value_or(personSet.leaderFacing)));
      // A cell the party could not walk onto is still a place to try things from.
      const MapCell at = partyCell(worldMap.viewX, worldMap.viewY);
      if (const std::string why = walking.whatBlocks(at.x, at.y); !why.empty()) {
        host.writeErr("--start: the party stands on cell (" + std::to_string(at.x) + ", " +
                      std::to_string(at.y) + ") of " + place.map +
                      ", which it could not walk onto: " + why + "; play starts there anyway\n");
      }
    }
  }
  textPen.setPresentEachGlyph(1);
  return true;
}

void Game::tellSettingsNotice() {
  if (const std::optional<EngineWord> notice = host.takeSettingsNotice())
    textWindow.showMessage(words.text(*notice));
}

bool Game::leaveAsked() {
  if (!info.quitQuestion) return true;
  // Asked once a press: a key still held after "No" does not ask again.
  if (escapeAnswered_) return false;
  escapeAnswered_ = true;
  // Escape again is No: the player who asked by mistake takes it back with the same key.
  return textWindow.ask(words.text(EngineWord::LeaveTheGame), 2, 0) == 1;
}

void Game::mainLoop() {
  for (;;) {
    if (!keyMap.escapeDown()) {
      escapeAnswered_ = false;
    } else if (leaveAsked()) {
      break;
    }
    bool walked = false;
    eventTriggers.runStepEvent();
    if (keyboard.isKeyDown(KeyMap::kMenuKey)) mainMenu.run();
    if (keyMap.actionPressed()) {
      walking.talkToFacing();
      eventTriggers.runActionEvent();
    }
    if (keyMap.rightDown() && walking.canPartyMoveRight()) {
      walking.stepPartyRight();
      walked = true;
    }
    if (keyMap.leftDown() && walking.canPartyMoveLeft()) {
      walking.stepPartyLeft();
      walked = true;
    }
    if (keyMap.upDown() && walking.canPartyMoveUp()) {
      walking.stepPartyUp();
      walked = true;
    }
    if (keyMap.downDown() && walking.canPartyMoveDown()) {
      walking.stepPartyDown();
      walked = true;
    }
    if (!walked) mapView.redrawMap();
  }
}

void Game::shutdown() {
  screenEffects.fadeOut();
  keyboard.removeKeyboard();
  vbeScreen.restoreTextMode();
  std::string farewell;
  for (std::size_t i = 0; i < info.farewell.size(); ++i) {
    if (i > 0) farewell += '\n';
    farewell += info.farewell[i];
  }
  if (info.ownFarewell) farewell += '\n';
  host.writeOut(forTheWorld(farewell));
}

std::string Game::forTheWorld(const std::string& text) const {
  return textPen.latin1 ? latin1ToUtf8(text) : text;
}
