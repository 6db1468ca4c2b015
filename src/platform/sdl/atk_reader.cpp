// The window's texts as ATK objects: an application holding a frame named as the window, which
// holds the display, the message line as a status, a label for each other row of text, the
// buttons, the game's pieces (reversi's squares and the pairs cards in a table) and a
// notification for each message and each change a person notices. The objects carry what a
// toolkit's would: states, a place on screen, one focused child.
// The bridge takes them to AT-SPI over D-Bus, in GLib's main context, which the front end turns.
#include "platform/sdl/atk_reader.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "art/regions.h"
#include "art/window.h"
#include "screen/text_layer.h"

namespace platform::sdl {

using screen::CellHeight;
using screen::Reader;
using screen::StatusRow;
using screen::TextRows;

namespace {

// What the readers are asked for: a node of the tree, its text, its children.
struct Node {
  AtkRole role = ATK_ROLE_UNKNOWN;
  std::string text{};
  std::vector<AtkObject*> children{};
  std::optional<art::Rect> place{};  // in window pixels; none for the whole client area
  bool focusable = false;
  bool focused = false;
  bool usable = true;    // a press there does something now
  bool pressable = false;  // its one action presses at the middle of its place
  bool shown = true;
  // A table's cells are its children, row by row; a cell knows its row and column.
  int rows = 0, columns = 0;
  std::vector<AtkObject*> rowHeaders{}, columnHeaders{};
  int row = -1, column = -1;
};

// The buttons' presses that the readers asked for, until the front end takes them.
std::vector<std::pair<int, int>> pressesAsked;
// Where the window stands now.
std::function<WindowPlace()> windowPlace;

// GObject casts between a type and its parent by address, so the AtkObject must stay the first
// member. The node is borrowed: it lives in AtkReader::Impl.
struct QuibAccessible {
  AtkObject parent;
  Node* node;
};
struct QuibAccessibleClass {
  AtkObjectClass parent;
};

GType quib_accessible_get_type();
void quib_accessible_text_init(AtkTextIface* iface);
void quib_accessible_action_init(AtkActionIface* iface);
void quib_accessible_component_init(AtkComponentIface* iface);

G_DEFINE_TYPE_WITH_CODE(QuibAccessible, quib_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, quib_accessible_text_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, quib_accessible_action_init)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, quib_accessible_component_init))

// The frame is a window, whose activation readers follow; a table and its cells say their rows
// and columns.
struct QuibFrame {
  QuibAccessible parent;
};
struct QuibFrameClass {
  QuibAccessibleClass parent;
};
void quib_frame_window_init(AtkWindowIface*) {}
G_DEFINE_TYPE_WITH_CODE(QuibFrame, quib_frame, quib_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, quib_frame_window_init))
void quib_frame_class_init(QuibFrameClass*) {}
void quib_frame_init(QuibFrame*) {}

struct QuibTable {
  QuibAccessible parent;
};
struct QuibTableClass {
  QuibAccessibleClass parent;
};
void quib_table_table_init(AtkTableIface* iface);
G_DEFINE_TYPE_WITH_CODE(QuibTable, quib_table, quib_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, quib_table_table_init))
void quib_table_class_init(QuibTableClass*) {}
void quib_table_init(QuibTable*) {}

struct QuibCell {
  QuibAccessible parent;
};
struct QuibCellClass {
  QuibAccessibleClass parent;
};
void quib_cell_cell_init(AtkTableCellIface* iface);
G_DEFINE_TYPE_WITH_CODE(QuibCell, quib_cell, quib_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE_CELL, quib_cell_cell_init))
void quib_cell_class_init(QuibCellClass*) {}
void quib_cell_init(QuibCell*) {}

Node& NodeOf(gpointer object) { return *reinterpret_cast<QuibAccessible*>(object)->node; }

gint NChildren(AtkObject* object) { return static_cast<gint>(NodeOf(object).children.size()); }

// ATK's caller receives a reference of its own and drops it when done, hence the g_object_ref.
AtkObject* RefChild(AtkObject* object, gint i) {
  const Node& node = NodeOf(object);
  if (i < 0 || static_cast<std::size_t>(i) >= node.children.size()) return nullptr;
  return ATK_OBJECT(g_object_ref(node.children[static_cast<std::size_t>(i)]));
}

gint IndexInParent(AtkObject* object) {
  AtkObject* parent = atk_object_get_parent(object);
  if (parent == nullptr) return -1;
  const std::vector<AtkObject*>& siblings = NodeOf(parent).children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i] == object) return static_cast<gint>(i);
  }
  // A piece taken out of the frame keeps its parent pointer but is no longer among the children,
  // so it ends here.
  return -1;
}

bool frameActive = false;

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(quib_accessible_parent_class)->ref_state_set(object);
  const Node& node = NodeOf(object);
  if (node.shown) {
    atk_state_set_add_state(states, ATK_STATE_VISIBLE);
    atk_state_set_add_state(states, ATK_STATE_SHOWING);
  }
  if (node.usable) {
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
    atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
  }
  if (node.role == ATK_ROLE_FRAME && frameActive) atk_state_set_add_state(states, ATK_STATE_ACTIVE);
  if (node.role == ATK_ROLE_TEXT) atk_state_set_add_state(states, ATK_STATE_READ_ONLY);
  if (node.focusable) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (node.focused && frameActive) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

void quib_accessible_class_init(QuibAccessibleClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->get_n_children = NChildren;
  object->ref_child = RefChild;
  object->get_index_in_parent = IndexInParent;
  object->ref_state_set = RefStateSet;
}

// GObject runs this inside g_object_new. Make sets the node straight afterwards, and must do so
// before a callback reaches the object, because NodeOf follows the pointer unchecked.
void quib_accessible_init(QuibAccessible* self) { self->node = nullptr; }

// Offsets count characters, not bytes, and a negative end means the end of the text. For "手で", two
// characters in six bytes, start 1 and end -1 give "で". The caller frees the result, so even the
// empty answer is allocated.
gchar* GetText(AtkText* text, gint start, gint end) {
  const std::string& all = NodeOf(text).text;
  const glong length = g_utf8_strlen(all.c_str(), -1);
  if (end < 0 || end > length) end = static_cast<gint>(length);
  if (start < 0) start = 0;
  if (start >= end) return g_strdup("");
  return g_utf8_substring(all.c_str(), start, end);
}

gint CharacterCount(AtkText* text) { return static_cast<gint>(g_utf8_strlen(NodeOf(text).text.c_str(), -1)); }

gint CaretOffset(AtkText*) { return 0; }

void quib_accessible_text_init(AtkTextIface* iface) {
  iface->get_text = GetText;
  iface->get_character_count = CharacterCount;
  iface->get_caret_offset = CaretOffset;
}

// A button's, a square's or a card's one action: the press a click at its middle would make.
gint ActionCount(AtkAction* action) { return NodeOf(action).pressable ? 1 : 0; }

gboolean DoAction(AtkAction* action, gint i) {
  const Node& node = NodeOf(action);
  if (i != 0 || !node.pressable || !node.place) return FALSE;
  pressesAsked.emplace_back(node.place->x + node.place->w / 2, node.place->y + node.place->h / 2);
  return TRUE;
}

const gchar* ActionName(AtkAction* action, gint i) { return i == 0 && NodeOf(action).pressable ? "click" : nullptr; }

void quib_accessible_action_init(AtkActionIface* iface) {
  iface->get_n_actions = ActionCount;
  iface->do_action = DoAction;
  iface->get_name = ActionName;
}

// The place of an object in screen pixels: its window rectangle scaled, from the client area's corner.
art::Rect ScreenPlace(gpointer object) {
  const WindowPlace window = windowPlace ? windowPlace() : WindowPlace{};
  const std::optional<art::Rect>& place = NodeOf(object).place;
  if (!place) return {window.x, window.y, window.width, window.height};
  const int s = window.scale;
  return {window.x + place->x * s, window.y + place->y * s, place->w * s, place->h * s};
}

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType type) {
  art::Rect place = ScreenPlace(component);
  if (type != ATK_XY_SCREEN) {
    // From the parent's corner, or the window's.
    AtkObject* parent = atk_object_get_parent(ATK_OBJECT(component));
    const bool ofParent = type == ATK_XY_PARENT && parent != nullptr && NodeOf(parent).role != ATK_ROLE_APPLICATION;
    const WindowPlace window = windowPlace ? windowPlace() : WindowPlace{};
    const art::Rect origin = ofParent ? ScreenPlace(parent) : art::Rect{window.x, window.y, 0, 0};
    place.x -= origin.x;
    place.y -= origin.y;
  }
  if (x != nullptr) *x = place.x;
  if (y != nullptr) *y = place.y;
  if (width != nullptr) *width = place.w;
  if (height != nullptr) *height = place.h;
}

AtkLayer Layer(AtkComponent* component) {
  return NodeOf(component).role == ATK_ROLE_FRAME ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

void quib_accessible_component_init(AtkComponentIface* iface) {
  iface->get_extents = GetExtents;
  iface->get_layer = Layer;
}

// Reversi's board and the pairs table: cells row by row, a header for each row and column.
gint TableRows(AtkTable* table) { return NodeOf(table).rows; }
gint TableColumns(AtkTable* table) { return NodeOf(table).columns; }

gint IndexAt(AtkTable* table, gint row, gint column) {
  const std::vector<AtkObject*>& cells = NodeOf(table).children;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (NodeOf(cells[i]).row == row && NodeOf(cells[i]).column == column) return static_cast<gint>(i);
  }
  return -1;
}

AtkObject* RefAt(AtkTable* table, gint row, gint column) {
  const gint i = IndexAt(table, row, column);
  return i < 0 ? nullptr : ATK_OBJECT(g_object_ref(NodeOf(table).children[static_cast<std::size_t>(i)]));
}

gint RowAtIndex(AtkTable* table, gint i) {
  const std::vector<AtkObject*>& cells = NodeOf(table).children;
  return i < 0 || static_cast<std::size_t>(i) >= cells.size() ? -1 : NodeOf(cells[static_cast<std::size_t>(i)]).row;
}

gint ColumnAtIndex(AtkTable* table, gint i) {
  const std::vector<AtkObject*>& cells = NodeOf(table).children;
  return i < 0 || static_cast<std::size_t>(i) >= cells.size() ? -1 : NodeOf(cells[static_cast<std::size_t>(i)]).column;
}

gint OneCell(AtkTable*, gint, gint) { return 1; }

AtkObject* Header(const std::vector<AtkObject*>& headers, gint i) {
  return i < 0 || static_cast<std::size_t>(i) >= headers.size() ? nullptr : headers[static_cast<std::size_t>(i)];
}
AtkObject* RowHeader(AtkTable* table, gint row) { return Header(NodeOf(table).rowHeaders, row); }
AtkObject* ColumnHeader(AtkTable* table, gint column) { return Header(NodeOf(table).columnHeaders, column); }
const gchar* RowDescription(AtkTable* table, gint row) {
  AtkObject* header = RowHeader(table, row);
  return header == nullptr ? nullptr : NodeOf(header).text.c_str();
}
const gchar* ColumnDescription(AtkTable* table, gint column) {
  AtkObject* header = ColumnHeader(table, column);
  return header == nullptr ? nullptr : NodeOf(header).text.c_str();
}

void quib_table_table_init(AtkTableIface* iface) {
  iface->ref_at = RefAt;
  iface->get_index_at = IndexAt;
  iface->get_row_at_index = RowAtIndex;
  iface->get_column_at_index = ColumnAtIndex;
  iface->get_n_rows = TableRows;
  iface->get_n_columns = TableColumns;
  iface->get_row_extent_at = OneCell;
  iface->get_column_extent_at = OneCell;
  iface->get_row_header = RowHeader;
  iface->get_column_header = ColumnHeader;
  iface->get_row_description = RowDescription;
  iface->get_column_description = ColumnDescription;
}

gboolean CellPosition(AtkTableCell* cell, gint* row, gint* column) {
  *row = NodeOf(cell).row;
  *column = NodeOf(cell).column;
  return TRUE;
}
gint OneSpan(AtkTableCell*) { return 1; }
gboolean CellSpan(AtkTableCell* cell, gint* row, gint* column, gint* rowSpan, gint* columnSpan) {
  CellPosition(cell, row, column);
  *rowSpan = *columnSpan = 1;
  return TRUE;
}
AtkObject* CellTable(AtkTableCell* cell) {
  AtkObject* table = atk_object_get_parent(ATK_OBJECT(cell));
  return table == nullptr ? nullptr : ATK_OBJECT(g_object_ref(table));
}
GPtrArray* HeaderCells(AtkTableCell* cell, bool ofRow) {
  GPtrArray* found = g_ptr_array_new_with_free_func(g_object_unref);
  AtkObject* table = atk_object_get_parent(ATK_OBJECT(cell));
  if (table == nullptr) return found;
  const Node& node = NodeOf(cell);
  AtkObject* header = ofRow ? Header(NodeOf(table).rowHeaders, node.row) : Header(NodeOf(table).columnHeaders, node.column);
  if (header != nullptr) g_ptr_array_add(found, g_object_ref(header));
  return found;
}
GPtrArray* RowHeaderCells(AtkTableCell* cell) { return HeaderCells(cell, true); }
GPtrArray* ColumnHeaderCells(AtkTableCell* cell) { return HeaderCells(cell, false); }

void quib_cell_cell_init(AtkTableCellIface* iface) {
  iface->get_position = CellPosition;
  iface->get_row_span = OneSpan;
  iface->get_column_span = OneSpan;
  iface->get_row_column_span = CellSpan;
  iface->get_table = CellTable;
  iface->get_row_header_cells = RowHeaderCells;
  iface->get_column_header_cells = ColumnHeaderCells;
}

// ATK asks for the root through a function without arguments, so the root has to be reachable from
// a global.
AtkObject* root = nullptr;

AtkObject* Root() { return root; }
const gchar* ToolkitName() { return "Quib"; }
const gchar* ToolkitVersion() { return "1"; }

// How many of the last messages and noticed changes stay in the frame, for a reader that looks late.
constexpr std::size_t NotificationsKept = 8;

}  // namespace

struct AtkReader::Impl {
  Node appNode{.role = ATK_ROLE_APPLICATION, .text = std::string(art::WindowTitle)};
  Node frameNode{.role = ATK_ROLE_FRAME, .text = std::string(art::WindowTitle)};
  Node displayNode{.role = ATK_ROLE_TEXT, .place = art::DisplayBox, .focusable = true};
  Node statusNode{.role = ATK_ROLE_STATUSBAR, .place = art::MessageLine};
  // The other rows of text, each made when it first shows something.
  std::vector<Node> rowNodes = std::vector<Node>(TextRows);
  std::vector<AtkObject*> rows = std::vector<AtkObject*>(TextRows, nullptr);
  AtkObject* app = nullptr;
  AtkObject* frame = nullptr;
  AtkObject* display = nullptr;
  AtkObject* status = nullptr;
  // A game's pieces and buttons by name, made when first shown and kept: a reader may still hold
  // one that left the frame. Cells are kept by their table.
  std::map<std::string, Node, std::less<>> pieceNodes;
  std::map<std::string, AtkObject*, std::less<>> pieces;
  struct TableObjects {
    Node node;
    AtkObject* object = nullptr;
    std::vector<Node> headerNodes;
    std::map<std::string, Node, std::less<>> cellNodes;
    std::map<std::string, AtkObject*, std::less<>> cells;
  };
  std::map<std::string, TableObjects, std::less<>> tables;  // by name
  TableObjects* table = nullptr;  // the game area's now
  std::array<Node, NotificationsKept> noteNodes;
  std::array<AtkObject*, NotificationsKept> notes{};
  std::size_t nextNote = 0;
  AtkObject* focus = nullptr;  // the object under the keyboard's cursor, else the display
  gint64 opened = g_get_monotonic_time();
  guint retell = 0;  // the source that tells the first activation again
  std::vector<GPollFD> polled;
  gint priority = 0;
  bool prepared = false;

  AtkObject* Make(Node& node, AtkObject* parent, const char* description, GType type = quib_accessible_get_type()) {
    auto* object = ATK_OBJECT(g_object_new(type, nullptr));
    reinterpret_cast<QuibAccessible*>(object)->node = &node;
    atk_object_set_role(object, node.role);
    atk_object_set_name(object, node.text.c_str());
    atk_object_set_description(object, description);
    if (parent != nullptr) atk_object_set_parent(object, parent);
    return object;
  }

  // The child joins its parent, in the order of the table's cells where it is one.
  static void Add(AtkObject* parent, AtkObject* child) {
    std::vector<AtkObject*>& children = NodeOf(parent).children;
    if (std::find(children.begin(), children.end(), child) != children.end()) return;
    const Node& node = NodeOf(child);
    auto at = children.end();
    if (node.row >= 0) {
      at = std::find_if(children.begin(), children.end(), [&](AtkObject* other) {
        return std::pair(NodeOf(other).row, NodeOf(other).column) > std::pair(node.row, node.column);
      });
    }
    const auto index = static_cast<gint>(at - children.begin());
    children.insert(at, child);
    g_signal_emit_by_name(parent, "children-changed::add", index, child);
  }

  static void Remove(AtkObject* parent, AtkObject* child) {
    std::vector<AtkObject*>& children = NodeOf(parent).children;
    const auto at = std::find(children.begin(), children.end(), child);
    if (at == children.end()) return;
    const auto index = static_cast<gint>(at - children.begin());
    children.erase(at);
    g_signal_emit_by_name(parent, "children-changed::remove", index, child);
  }

  // The new text is the object's name and its text: one change is one name change.
  static void Set(AtkObject* object, std::string_view text) {
    Node& node = NodeOf(object);
    // An unchanged text stops here, so that readers get no name change for it.
    if (node.text == text) return;
    node.text = text;
    // The name is taken from the stored string because a string_view need not end in a null
    // character.
    atk_object_set_name(object, node.text.c_str());
  }

  static void SetUsable(AtkObject* object, bool usable) {
    Node& node = NodeOf(object);
    if (node.usable == usable) return;
    node.usable = usable;
    atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, usable);
    atk_object_notify_state_change(object, ATK_STATE_ENABLED, usable);
  }

  TableObjects& TableFor(const Reader::Table& shape) {
    TableObjects& objects = tables[shape.name];
    if (objects.object != nullptr) return objects;
    objects.node.role = ATK_ROLE_TABLE;
    objects.node.text = shape.name;
    objects.node.rows = static_cast<int>(shape.rowHeaders.size());
    objects.node.columns = static_cast<int>(shape.columnHeaders.size());
    objects.object = Make(objects.node, frame, "", quib_table_get_type());
    objects.headerNodes.resize(shape.rowHeaders.size() + shape.columnHeaders.size());
    for (std::size_t i = 0; i < objects.headerNodes.size(); ++i) {
      Node& header = objects.headerNodes[i];
      const bool ofRow = i < shape.rowHeaders.size();
      header.role = ofRow ? ATK_ROLE_ROW_HEADER : ATK_ROLE_COLUMN_HEADER;
      header.text = ofRow ? shape.rowHeaders[i] : shape.columnHeaders[i - shape.rowHeaders.size()];
      AtkObject* made = Make(header, objects.object, "");
      (ofRow ? objects.node.rowHeaders : objects.node.columnHeaders).push_back(made);
    }
    return objects;
  }

  // The focus goes to the object, or the display where the cursor stands on none.
  void Focus(AtkObject* object) {
    if (object == nullptr) object = display;
    if (object == focus) return;
    if (focus != nullptr) {
      NodeOf(focus).focused = false;
      if (frameActive) atk_object_notify_state_change(focus, ATK_STATE_FOCUSED, FALSE);
    }
    focus = object;
    NodeOf(focus).focused = true;
    if (frameActive) atk_object_notify_state_change(focus, ATK_STATE_FOCUSED, TRUE);
  }

  void TellActive() {
    atk_object_notify_state_change(frame, ATK_STATE_ACTIVE, frameActive);
    g_signal_emit_by_name(frame, frameActive ? "activate" : "deactivate");
    // The focused child follows the window: readers say the window, then what has the focus in it.
    atk_object_notify_state_change(focus, ATK_STATE_FOCUSED, frameActive);
  }

  // One notification a message or a noticed change, shown as it is made: readers speak a
  // notification that shows, as they do a desktop's.
  void Notify(std::string_view text) {
    const std::size_t slot = nextNote;
    nextNote = (nextNote + 1) % NotificationsKept;
    Node& node = noteNodes[slot];
    AtkObject*& note = notes[slot];
    if (note == nullptr) {
      node.role = ATK_ROLE_NOTIFICATION;
      node.place = art::MessageLine;
      node.shown = false;
      note = Make(node, frame, "");
    } else {
      Remove(frame, note);
      node.shown = false;
      atk_object_notify_state_change(note, ATK_STATE_SHOWING, FALSE);
    }
    Set(note, text);
    Add(frame, note);
    node.shown = true;
    atk_object_notify_state_change(note, ATK_STATE_SHOWING, TRUE);
  }
};

std::unique_ptr<AtkReader> AtkReader::Open(std::function<WindowPlace()> place) {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off != nullptr && std::string_view(off) == "1") return nullptr;
  // Without a session bus the bridge would have one started; where there is none, nobody listens.
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* direct = std::getenv("AT_SPI_BUS_ADDRESS");
  if ((session == nullptr || *session == '\0') && (direct == nullptr || *direct == '\0')) return nullptr;
  windowPlace = std::move(place);
  std::unique_ptr<AtkReader> reader(new AtkReader());
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return nullptr;
  return reader;
}

AtkReader::AtkReader() : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.app = impl.Make(impl.appNode, nullptr, "");
  impl.frame = impl.Make(impl.frameNode, impl.app, "", quib_frame_get_type());
  impl.appNode.children.push_back(impl.frame);
  impl.display = impl.Make(impl.displayNode, impl.frame, "");
  impl.status = impl.Make(impl.statusNode, impl.frame, "");
  impl.frameNode.children = {impl.display, impl.status};
  impl.focus = impl.display;
  impl.displayNode.focused = true;
  root = impl.app;
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = Root;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
}

AtkReader::~AtkReader() {
  if (impl_->retell != 0) g_source_remove(impl_->retell);
  atk_bridge_adaptor_cleanup();
  root = nullptr;
  frameActive = false;
  windowPlace = nullptr;
}

void AtkReader::Activated(bool active) {
  Impl& impl = *impl_;
  if (active == frameActive) return;
  frameActive = active;
  impl.TellActive();
  // The bridge learns who listens from the registry in its first moments; an activation before
  // that reaches nobody, and is told again once they are known.
  if (active && g_get_monotonic_time() - impl.opened < 1'000'000 && impl.retell == 0) {
    impl.retell = g_timeout_add(1000, [](gpointer data) {
      Impl& impl = *static_cast<Impl*>(data);
      impl.retell = 0;
      if (frameActive) impl.TellActive();
      return G_SOURCE_REMOVE;
    }, &impl);
  }
}

void AtkReader::DisplayChanged(std::string_view text) { Impl::Set(impl_->display, text); }

void AtkReader::RowChanged(int row, std::string_view text) {
  Impl& impl = *impl_;
  if (row == StatusRow) {
    Impl::Set(impl.status, text);
    if (!text.empty()) impl.Notify(text);
    return;
  }
  if (row < 0 || row >= TextRows) return;
  AtkObject*& label = impl.rows[static_cast<std::size_t>(row)];
  if (label == nullptr) {
    if (text.empty()) return;
    Node& node = impl.rowNodes[static_cast<std::size_t>(row)];
    node.role = ATK_ROLE_LABEL;
    node.place = art::Rect{0, row * CellHeight, art::WideClientWidth, CellHeight};
    label = impl.Make(node, impl.frame, "");
    Impl::Add(impl.frame, label);
  }
  // The slot machine's bet and credits, which a player follows as the message line.
  if (NodeOf(label).text != text && !text.empty()) impl.Notify(text);
  Impl::Set(label, text);
}

void AtkReader::TableChanged(const Table* table) {
  Impl& impl = *impl_;
  Impl::TableObjects* now = table == nullptr ? nullptr : &impl.TableFor(*table);
  if (now == impl.table) return;
  if (impl.table != nullptr) Impl::Remove(impl.frame, impl.table->object);
  impl.table = now;
}

void AtkReader::PieceChanged(const art::PieceState& piece, std::string_view text) {
  Impl& impl = *impl_;
  const bool cell = piece.row >= 0 && impl.table != nullptr;
  AtkObject* parent = cell ? impl.table->object : impl.frame;
  auto& objects = cell ? impl.table->cells : impl.pieces;
  auto found = objects.find(piece.name);
  if (text.empty()) {
    if (found == objects.end()) return;
    Impl::Remove(parent, found->second);
    // A table leaves with its last cell.
    if (cell && NodeOf(parent).children.empty()) Impl::Remove(impl.frame, parent);
    return;
  }
  if (found == objects.end()) {
    Node& node = (cell ? impl.table->cellNodes : impl.pieceNodes)[piece.name];
    node.role = cell ? ATK_ROLE_TABLE_CELL : ATK_ROLE_LIST_ITEM;
    node.focusable = true;
    node.pressable = cell;
    node.place = piece.place;
    node.row = cell ? piece.row : -1;
    node.column = cell ? piece.column : -1;
    node.text = text;
    found = objects.emplace(piece.name, impl.Make(node, parent, "", cell ? quib_cell_get_type() : quib_accessible_get_type())).first;
  }
  if (cell) Impl::Add(impl.frame, parent);
  Impl::Add(parent, found->second);
  Impl::Set(found->second, text);
}

void AtkReader::ButtonChanged(std::string_view label, std::string_view said, const art::Rect* place, bool usable) {
  Impl& impl = *impl_;
  const std::string name = "button " + std::string(label);
  auto found = impl.pieces.find(name);
  if (place == nullptr) {
    if (found != impl.pieces.end()) Impl::Remove(impl.frame, found->second);
    return;
  }
  if (found == impl.pieces.end()) {
    Node& node = impl.pieceNodes[name];
    node.role = ATK_ROLE_PUSH_BUTTON;
    // A menu's title is a button the cursor stands on.
    node.focusable = true;
    node.pressable = true;
    node.text = said;
    node.usable = usable;
    found = impl.pieces.emplace(name, impl.Make(node, impl.frame, "")).first;
  }
  NodeOf(found->second).place = *place;
  Impl::SetUsable(found->second, usable);
  Impl::Add(impl.frame, found->second);
}

// The time on the wall clock when TakePresses next has work: the release time while a press is
// held, 0 for at once when one is waiting, -1 when there is nothing to do.
std::int64_t AtkReader::PressesDue() const {
  if (!held_.empty()) return releaseAt_;
  return pressesAsked.empty() ? -1 : 0;
}

// At most one press is down at a time; others wait in the queue in the order asked. A press taken
// at clock 1,000,000 is released by the first call at 1,060,000 or later, and that same call may
// already start the next one.
void AtkReader::TakePresses(std::int64_t wallClock, std::vector<std::pair<int, int>>& presses,
                            std::vector<std::pair<int, int>>& releases) {
  // Each press is held as a click is, so that the screen's next look sees it down.
  if (!held_.empty() && wallClock >= releaseAt_) {
    releases.insert(releases.end(), held_.begin(), held_.end());
    held_.clear();
  }
  // Reached with a press still held when its time is not up; the queue then stays untouched.
  if (!held_.empty() || pressesAsked.empty()) return;
  held_.push_back(pressesAsked.front());
  pressesAsked.erase(pressesAsked.begin());
  presses.push_back(held_.back());
  releaseAt_ = wallClock + 60'000;
}

void AtkReader::FocusChanged(std::string_view name) {
  Impl& impl = *impl_;
  AtkObject* focus = nullptr;
  if (!name.empty()) {
    if (impl.table != nullptr) {
      auto cell = impl.table->cells.find(name);
      if (cell != impl.table->cells.end()) focus = cell->second;
    }
    auto found = impl.pieces.find(name);
    if (found == impl.pieces.end()) found = impl.pieces.find("button " + std::string(name));
    if (focus == nullptr && found != impl.pieces.end()) focus = found->second;
  }
  impl.Focus(focus);
}

void AtkReader::Announce(std::string_view text) { impl_->Notify(text); }

void AtkReader::Turn(std::int64_t wallClock) {
  // Limits the work to one pass per 4,000 units of the clock, however often the front end calls.
  if (wallClock < nextTurn_) return;
  nextTurn_ = wallClock + 4'000;
  // FALSE means no blocking: with nothing ready, the call returns at once.
  g_main_context_iteration(nullptr, FALSE);
}

// The first half of one pass of GLib's main loop, split so that the front end's own poll can wait
// on GLib's descriptors together with its own. When the context is acquired it stays so across the
// sleep, and AfterSleep must follow to release it.
void AtkReader::BeforeSleep(std::vector<pollfd>& fds, int& timeoutMs) {
  Impl& impl = *impl_;
  GMainContext* context = g_main_context_default();
  impl.prepared = g_main_context_acquire(context) != 0;
  if (!impl.prepared) return;
  g_main_context_prepare(context, &impl.priority);
  gint timeout = -1;
  impl.polled.resize(8);
  for (;;) {
    const gint needed = g_main_context_query(context, impl.priority, &timeout, impl.polled.data(),
                                             static_cast<gint>(impl.polled.size()));
    // The query returns how many descriptors there are, even if they did not fit. With 11 against
    // the first room for 8, the list grows to 11 and the query runs again; with 3 it shrinks to 3.
    if (static_cast<std::size_t>(needed) <= impl.polled.size()) {
      impl.polled.resize(static_cast<std::size_t>(needed));
      break;
    }
    impl.polled.resize(static_cast<std::size_t>(needed));
  }
  for (const GPollFD& polled : impl.polled) {
    fds.push_back({.fd = polled.fd, .events = static_cast<short>(polled.events), .revents = 0});
  }
  // A negative timeout means no limit on either side, and the shorter limit wins: 100 against
  // GLib's 20 becomes 20, while GLib's -1 leaves 100.
  if (timeout >= 0 && (timeoutMs < 0 || timeout < timeoutMs)) timeoutMs = timeout;
}

// The second half of the pass. The argument first is the index in fds where BeforeSleep began
// appending, which is the list's size before that call.
void AtkReader::AfterSleep(const std::vector<pollfd>& fds, std::size_t first) {
  Impl& impl = *impl_;
  if (!impl.prepared) return;
  GMainContext* context = g_main_context_default();
  for (std::size_t i = 0; i < impl.polled.size() && first + i < fds.size(); ++i) {
    // GLib judges readiness from its own records, so the poll's results are copied back in the
    // same order before the check.
    impl.polled[i].revents = static_cast<gushort>(fds[first + i].revents);
  }
  // The check must run after every prepare and query; callbacks are dispatched only if it finds a
  // source ready.
  if (g_main_context_check(context, impl.priority, impl.polled.data(), static_cast<gint>(impl.polled.size()))) {
    g_main_context_dispatch(context);
  }
  g_main_context_release(context);
  impl.prepared = false;
}

}  // namespace platform::sdl
