// The list of games walked as the menu, the keys and a screen reader walk it: every descriptor's
// places fall on the artwork where its screens, its keys and a reader expect them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/regions.h"
#include "art/resources.h"
#include "screen/bitmap.h"
#include "shell/game.h"
#include "top/games.h"

namespace {

using art::Rect;

bool Within(const Rect& inner, const Rect& outer) {
  return inner.w > 0 && inner.h > 0 && inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

const screen::Bitmap& Artwork() {
  static const screen::Bitmap artwork =
      screen::DecodeBmp(art::Resource(art::Info(art::BitmapId::Artwork).fileName));
  return artwork;
}

// The colours of a window rectangle of the menu, as its picture shows them.
std::set<screen::Rgb> MenuColours(const Rect& r) {
  std::set<screen::Rgb> colours;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) colours.insert(Artwork().At(art::MenuPicture.x + x, art::MenuPicture.y + y));
  }
  return colours;
}

const Rect MenuInWindow{.x = 0, .y = 0, .w = art::MenuPicture.w, .h = art::MenuPicture.h};
const Rect WholeArtwork{.x = 0, .y = 0, .w = art::Info(art::BitmapId::Artwork).width,
                        .h = art::Info(art::BitmapId::Artwork).height};

TEST(Games, EachHasItsOwnNameTitleAndPanel) {
  const auto games = top::Games().All();
  ASSERT_FALSE(games.empty());
  EXPECT_LE(games.size(), 9u) << "a digit for each title";
  std::set<std::string> names;
  for (const shell::Game* game : games) {
    SCOPED_TRACE(std::string(game->name));
    EXPECT_TRUE(names.insert(std::string(game->name)).second) << "a name of its own";
    EXPECT_NE(game->play, nullptr);
    // The panel is a rectangle of the artwork as large as the game area it is copied over.
    EXPECT_TRUE(Within(game->panel.picture, WholeArtwork));
    EXPECT_EQ(game->panel.picture.w, art::GameArea.w);
    EXPECT_EQ(game->panel.picture.h, art::GameArea.h);
    for (const shell::Game* other : games) {
      if (other == game) continue;
      EXPECT_FALSE(Overlap(game->panel.picture, other->panel.picture)) << other->name;
      EXPECT_FALSE(Overlap(game->title, other->title)) << other->name;
    }
  }
}

// A title is pressed on the 8 x 8 pointer grid: it lies on whole cells of the game area's part of
// the menu picture, clear of the back button and of the label, and the picture shows something there.
TEST(Games, EachTitleLiesInsideTheMenuPicture) {
  for (const shell::Game* game : top::Games().All()) {
    SCOPED_TRACE(std::string(game->name));
    const Rect& title = game->title;
    EXPECT_TRUE(Within(title, MenuInWindow));
    EXPECT_TRUE(Within(title, art::GameArea));
    EXPECT_EQ(title.x % 8, 0);
    EXPECT_EQ(title.y % 8, 0);
    EXPECT_EQ(title.w % 8, 0);
    EXPECT_EQ(title.h % 8, 0);
    EXPECT_FALSE(Overlap(title, art::BackButton));
    EXPECT_FALSE(Overlap(title, art::MenuLabel));
    EXPECT_GT(MenuColours(title).size(), 1u) << "a title drawn there";
  }
}

// The menu's keys: each digit presses inside its title, and the cursor's cells are the titles.
TEST(Games, TheMenusKeysPressTheTitlesInOrder) {
  const auto games = top::Games().All();
  const screen::KeyTable& keys = top::Games().MenuKeys();
  for (std::size_t i = 0; i < games.size(); ++i) {
    SCOPED_TRACE(std::string(games[i]->name));
    const int n = static_cast<int>(i);
    for (const screen::Key first : {screen::Key::Digit1, screen::Key::Pad1}) {
      const screen::KeyAction* press = keys.Find(static_cast<screen::Key>(static_cast<int>(first) + n));
      ASSERT_NE(press, nullptr);
      EXPECT_EQ(press->kind, screen::KeyAction::Press);
      EXPECT_TRUE(games[i]->title.Contains(press->x, press->y));
    }
    const screen::KeyGrid& grid = keys.grid;
    EXPECT_TRUE(games[i]->title.Contains(grid.left + grid.width / 2, grid.top + n * grid.pitchY + grid.height / 2));
  }
  EXPECT_EQ(keys.grid.rows, static_cast<int>(games.size()));
  const screen::KeyAction* back = keys.Find(screen::Key::LetterG);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(art::BackButton.Contains(back->x, back->y));
}

// Every press a game's keys make lands on one of its buttons, and every button is in the game
// area; a cursor's cells lie inside the game area too.
TEST(Games, EachKeyPlaceLiesInsideItsGamesButtons) {
  for (const shell::Game* game : top::Games().All()) {
    SCOPED_TRACE(std::string(game->name));
    EXPECT_FALSE(game->keys.empty());
    std::vector<art::Button> buttons(game->panel.buttons.begin(), game->panel.buttons.end());
    buttons.insert(buttons.end(), game->offeredButtons.begin(), game->offeredButtons.end());
    for (const art::Button& button : buttons) {
      EXPECT_TRUE(Within(button.place, art::GameArea)) << button.label;
      EXPECT_FALSE(button.label.empty());
    }
    for (const screen::KeyTable* table : game->keys) {
      for (int i = 0; i < table->count; ++i) {
        const screen::KeyAction& action = table->actions[i];
        if (action.kind != screen::KeyAction::Press) continue;
        bool onAButton = false;
        for (const art::Button& button : buttons) onAButton = onAButton || button.place.Contains(action.x, action.y);
        EXPECT_TRUE(onAButton) << screen::KeyName(action.key) << " presses at " << action.x << ", " << action.y;
      }
      const screen::KeyGrid& grid = table->grid;
      if (grid.columns == 0) continue;
      const Rect cells{.x = grid.left, .y = grid.top, .w = (grid.columns - 1) * grid.pitchX + grid.width,
                       .h = (grid.rows - 1) * grid.pitchY + grid.height};
      EXPECT_TRUE(Within(cells, art::GameArea)) << "the cursor's cells";
    }
  }
}

// What a screen reader is told of a game names places of its panel: each piece lies on the panel's
// picture in the artwork, a table's pieces fill its rows and columns once each, and the cursor's
// cells of the game's keys are its pieces.
TEST(Games, EachReaderPieceNamesARectangleOfTheArtwork) {
  for (const shell::Game* game : top::Games().All()) {
    SCOPED_TRACE(std::string(game->name));
    const art::Panel& panel = game->panel;
    EXPECT_EQ(panel.x, art::GameArea.x);
    EXPECT_EQ(panel.y, art::GameArea.y);
    ASSERT_NE(panel.firstPieces, nullptr);
    const std::vector<art::PieceState> pieces = panel.firstPieces();
    EXPECT_FALSE(pieces.empty());
    std::set<std::string> names;
    std::set<std::pair<int, int>> cells;
    for (const art::PieceState& piece : pieces) {
      EXPECT_TRUE(names.insert(piece.name).second) << "a name of its own: " << piece.name;
      EXPECT_TRUE(Within(piece.place, art::GameArea)) << piece.name;
      EXPECT_TRUE(Within(art::PanelToArtwork(panel.picture, piece.place), panel.picture)) << piece.name;
      if (piece.row < 0) continue;
      ASSERT_NE(panel.table, nullptr) << piece.name << " stands in no table";
      EXPECT_LT(piece.row, panel.table->rows) << piece.name;
      EXPECT_LT(piece.column, panel.table->columns) << piece.name;
      EXPECT_GE(piece.column, 0) << piece.name;
      EXPECT_TRUE(cells.insert({piece.row, piece.column}).second) << piece.name << " shares its cell";
    }
    if (panel.table != nullptr) {
      EXPECT_EQ(static_cast<int>(cells.size()), panel.table->rows * panel.table->columns) << "every cell a piece";
    }
    if (panel.reels != nullptr) {
      for (int reel = 0; reel < panel.reels->count; ++reel) {
        EXPECT_TRUE(Within(panel.reels->window(reel), art::GameArea)) << reel;
        EXPECT_TRUE(names.insert(panel.reels->name(reel)).second) << "a name of its own: " << panel.reels->name(reel);
      }
    }
    for (const screen::KeyTable* table : game->keys) {
      const screen::KeyGrid& grid = table->grid;
      for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
          const int x = grid.left + column * grid.pitchX + grid.width / 2, y = grid.top + row * grid.pitchY + grid.height / 2;
          int under = 0;
          for (const art::PieceState& piece : pieces) under += piece.place.Contains(x, y) && piece.row >= 0;
          EXPECT_EQ(under, 1) << "the cursor's cell " << column << ", " << row << " on one piece";
        }
      }
    }
  }
}

// The menu is read as its titles: a button for each game, where its title is.
TEST(Games, TheMenuIsReadAsTheTitles) {
  const auto games = top::Games().All();
  const auto panels = top::Games().Panels();
  ASSERT_EQ(panels.size(), games.size() + 1);
  const art::Panel& menu = *panels.front();
  EXPECT_EQ(menu.picture.y, art::MenuPicture.y);
  ASSERT_EQ(menu.buttons.size(), games.size());
  std::set<std::string_view> labels;
  for (std::size_t i = 0; i < games.size(); ++i) {
    EXPECT_TRUE(labels.insert(menu.buttons[i].label).second) << menu.buttons[i].label;
    EXPECT_EQ(menu.buttons[i].place.y, games[i]->title.y);
    EXPECT_EQ(panels[i + 1], &games[i]->panel);
  }
}

}  // namespace
