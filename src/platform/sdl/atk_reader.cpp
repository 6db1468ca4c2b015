// The window's texts as ATK objects: an application holding a frame named as the window, which
// holds the display, the message line as a status, and a label for each other row of text.
// The bridge takes them to AT-SPI over D-Bus, in GLib's main context, which the front end turns.
#include "platform/sdl/atk_reader.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "art/window.h"
#include "screen/text_layer.h"

namespace screen {

namespace {

// What the readers are asked for: a node of the tree, its text, its children.
struct Node {
  AtkRole role = ATK_ROLE_UNKNOWN;
  std::string text;
  // In the order the readers see; a position here is the child index that the signals report.
  std::vector<AtkObject*> children;
  bool live = false;  // its changes are announced even when it has no focus
  bool focusable = false;
  bool focused = false;
  // A negative pressX marks a node with no action.
  int pressX = -1, pressY = -1;  // a button's: where its press goes
};

// The buttons' presses that the readers asked for, until the front end takes them.
std::vector<std::pair<int, int>> pressesAsked;

// GObject casts between a type and its parent by address, so the AtkObject must stay the first
// member. The node is borrowed: it lives in AtkReader::Impl.
struct QuibAccessible {
  AtkObject parent;
  Node* node;
};
struct QuibAccessibleClass {
  AtkObjectClass parent;
};

// Declared ahead because the macro below names the two interface functions. The macro itself
// defines the type function and quib_accessible_parent_class.
GType quib_accessible_get_type();
void quib_accessible_text_init(AtkTextIface* iface);
void quib_accessible_action_init(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(QuibAccessible, quib_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, quib_accessible_text_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, quib_accessible_action_init))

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

AtkStateSet* RefStateSet(AtkObject* object) {
  // The parent class makes the set, which then belongs to the caller; the states below are added
  // to what it already holds.
  AtkStateSet* states = ATK_OBJECT_CLASS(quib_accessible_parent_class)->ref_state_set(object);
  atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  atk_state_set_add_state(states, ATK_STATE_SHOWING);
  atk_state_set_add_state(states, ATK_STATE_ENABLED);
  if (NodeOf(object).role == ATK_ROLE_FRAME) atk_state_set_add_state(states, ATK_STATE_ACTIVE);
  if (NodeOf(object).focusable) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (NodeOf(object).focused) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

AtkAttributeSet* Attributes(AtkObject* object) {
  if (!NodeOf(object).live) return nullptr;
  // The attributes a live region carries on the web, which the readers also look for here.
  AtkAttributeSet* set = nullptr;
  for (const char* name : {"live", "container-live"}) {
    // The caller frees the whole set, names and values included, so each string is a copy from
    // GLib's allocator and not a literal.
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup(name);
    attribute->value = g_strdup("polite");
    set = g_slist_append(set, attribute);
  }
  return set;
}

void quib_accessible_class_init(QuibAccessibleClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->get_n_children = NChildren;
  object->ref_child = RefChild;
  object->get_index_in_parent = IndexInParent;
  object->ref_state_set = RefStateSet;
  object->get_attributes = Attributes;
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

// A button's one action: the press a click at its middle would make.
gint ActionCount(AtkAction* action) { return NodeOf(action).pressX >= 0 ? 1 : 0; }

// Only queues the press and reports success. TakePresses hands it to the front end later, so the
// program has not reacted yet when this returns.
gboolean DoAction(AtkAction* action, gint i) {
  const Node& node = NodeOf(action);
  if (i != 0 || node.pressX < 0) return FALSE;
  pressesAsked.emplace_back(node.pressX, node.pressY);
  return TRUE;
}

const gchar* ActionName(AtkAction* action, gint i) { return i == 0 && NodeOf(action).pressX >= 0 ? "click" : nullptr; }

void quib_accessible_action_init(AtkActionIface* iface) {
  iface->get_n_actions = ActionCount;
  iface->do_action = DoAction;
  iface->get_name = ActionName;
}

// ATK asks for the root through a function without arguments, so the root has to be reachable from
// a global.
AtkObject* root = nullptr;

AtkObject* Root() { return root; }
const gchar* ToolkitName() { return "Quib"; }
const gchar* ToolkitVersion() { return "1"; }

}  // namespace

// Owns the nodes that the accessible objects point into, so a node must never move once its object
// is made. The row nodes are therefore allocated in full at the start, and the pieces' nodes sit
// in a map, which keeps its elements in place as it grows.
struct AtkReader::Impl {
  Node appNode{ATK_ROLE_APPLICATION, std::string(art::WindowTitle), {}, false};
  Node frameNode{ATK_ROLE_FRAME, std::string(art::WindowTitle), {}, false};
  Node displayNode{ATK_ROLE_TEXT, "", {}, true};
  Node statusNode{ATK_ROLE_STATUSBAR, "", {}, true};
  // The other rows of text, each made when it first shows something.
  std::vector<Node> rowNodes = std::vector<Node>(TextRows);
  // Indexed by text row; null until the row first shows something.
  std::vector<AtkObject*> rows = std::vector<AtkObject*>(TextRows, nullptr);
  AtkObject* app = nullptr;
  AtkObject* frame = nullptr;
  AtkObject* display = nullptr;
  AtkObject* status = nullptr;
  // A game's pieces by name, made when first shown and kept: a reader may still hold one that
  // left the frame.
  std::map<std::string, Node, std::less<>> pieceNodes;
  // Shares its keys with pieceNodes. An entry stays after its piece has left the frame, so being
  // in this map does not mean being shown.
  std::map<std::string, AtkObject*, std::less<>> pieces;
  AtkObject* focus = nullptr;
  // GLib's descriptors for the current sleep, in the order of their copies in the front end's
  // list; filled by BeforeSleep and read by AfterSleep.
  std::vector<GPollFD> polled;
  gint priority = 0;
  // True from a BeforeSleep that acquired the main context until the AfterSleep that releases it.
  bool prepared = false;

  // The node's role and text must be filled in first, because they are copied to the object here.
  // The object goes to the end of the parent's children without a signal: callers that add to a
  // tree already in use emit children-changed themselves, with the last index.
  AtkObject* Make(Node& node, AtkObject* parent, const char* description) {
    auto* object = ATK_OBJECT(g_object_new(quib_accessible_get_type(), nullptr));
    reinterpret_cast<QuibAccessible*>(object)->node = &node;
    atk_object_set_role(object, node.role);
    atk_object_set_name(object, node.text.c_str());
    atk_object_set_description(object, description);
    if (parent != nullptr) {
      atk_object_set_parent(object, parent);
      NodeOf(parent).children.push_back(object);
    }
    return object;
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
};

std::unique_ptr<AtkReader> AtkReader::Open() {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off != nullptr && std::string_view(off) == "1") return nullptr;
  // Without a session bus the bridge would have one started; where there is none, nobody listens.
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* direct = std::getenv("AT_SPI_BUS_ADDRESS");
  // One nonempty address of the two is enough to go on.
  if ((session == nullptr || *session == '\0') && (direct == nullptr || *direct == '\0')) return nullptr;
  // The reader comes before the bridge because its constructor sets the root and the functions
  // through which the bridge finds the tree.
  std::unique_ptr<AtkReader> reader(new AtkReader());
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return nullptr;
  return reader;
}

AtkReader::AtkReader() : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.app = impl.Make(impl.appNode, nullptr, "");
  impl.frame = impl.Make(impl.frameNode, impl.app, "");
  impl.display = impl.Make(impl.displayNode, impl.frame, "display");
  impl.status = impl.Make(impl.statusNode, impl.frame, "message");
  root = impl.app;
  // These functions belong to ATK's class for the whole process. The class reference is kept, so
  // the class and the overrides stay loaded.
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = Root;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
}

AtkReader::~AtkReader() {
  // The bridge is shut down while the root and the nodes still exist; impl_ is destroyed only
  // after this body.
  atk_bridge_adaptor_cleanup();
  root = nullptr;
}

void AtkReader::DisplayChanged(std::string_view text) { Impl::Set(impl_->display, text); }

void AtkReader::RowChanged(int row, std::string_view text) {
  Impl& impl = *impl_;
  if (row == StatusRow) {
    Impl::Set(impl.status, text);
    return;
  }
  if (row < 0 || row >= TextRows) return;
  AtkObject*& label = impl.rows[static_cast<std::size_t>(row)];
  if (label == nullptr) {
    // A row that has never shown text gets no label. Once made, a label stays in the frame, and an
    // emptied row just gives it an empty text.
    if (text.empty()) return;
    Node& node = impl.rowNodes[static_cast<std::size_t>(row)];
    node.role = ATK_ROLE_LABEL;
    label = impl.Make(node, impl.frame, "");
    // Make has just appended the label, so its index is the last one. It is announced still empty,
    // and the Set below then gives it its text as a name change.
    g_signal_emit_by_name(impl.frame, "children-changed::add",
                          static_cast<gint>(impl.frameNode.children.size() - 1), label);
  }
  Impl::Set(label, text);
}

// An empty text takes the piece out of the frame, a new name makes an object, and a known name is
// put back if needed and given its new text. Objects are reused, so a piece that returns is the
// same object to a reader that kept it.
void AtkReader::PieceChanged(std::string_view name, std::string_view text) {
  Impl& impl = *impl_;
  auto found = impl.pieces.find(name);
  std::vector<AtkObject*>& children = impl.frameNode.children;
  if (text.empty()) {
    if (found == impl.pieces.end()) return;
    const auto at = std::find(children.begin(), children.end(), found->second);
    // Already out of the frame: a repeated removal sends no second signal.
    if (at == children.end()) return;
    const auto index = static_cast<gint>(at - children.begin());
    // The index is worked out before the erase, and the signal follows it, so a reader that counts
    // the children on hearing it finds the piece gone.
    children.erase(at);
    g_signal_emit_by_name(impl.frame, "children-changed::remove", index, found->second);
    return;
  }
  if (found == impl.pieces.end()) {
    Node& node = impl.pieceNodes[std::string(name)];
    node.role = ATK_ROLE_LIST_ITEM;
    node.focusable = true;
    // Set before Make, so the object already has its name when it is announced.
    node.text = text;
    found = impl.pieces.emplace(std::string(name), impl.Make(node, impl.frame, "")).first;
    g_signal_emit_by_name(impl.frame, "children-changed::add", static_cast<gint>(children.size() - 1), found->second);
    return;
  }
  if (std::find(children.begin(), children.end(), found->second) == children.end()) {
    // A returning piece goes to the end of the children, not to its former index.
    children.push_back(found->second);
    g_signal_emit_by_name(impl.frame, "children-changed::add", static_cast<gint>(children.size() - 1), found->second);
  }
  Impl::Set(found->second, text);
}

void AtkReader::ButtonChanged(std::string_view label, const art::Rect* place) {
  Impl& impl = *impl_;
  // The prefix keeps a button apart from a piece of the same name in the shared maps; FocusChanged
  // builds the same key.
  const std::string name = "button " + std::string(label);
  auto found = impl.pieces.find(name);
  if (found == impl.pieces.end() && place != nullptr) {
    Node& node = impl.pieceNodes[name];
    node.role = ATK_ROLE_PUSH_BUTTON;
    // A menu's title is a button the cursor stands on.
    node.focusable = true;
    node.text = label;
    // The middle of the button in whole pixels: x 100 with width 41 gives 120.
    node.pressX = place->x + place->w / 2;
    node.pressY = place->y + place->h / 2;
    std::vector<AtkObject*>& children = impl.frameNode.children;
    AtkObject* button = impl.Make(node, impl.frame, "");
    impl.pieces.emplace(name, button);
    g_signal_emit_by_name(impl.frame, "children-changed::add", static_cast<gint>(children.size() - 1), button);
    return;
  }
  // A null place becomes an empty text, which removes the button, or does nothing if it was never
  // made.
  PieceChanged(name, place == nullptr ? std::string_view() : label);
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
  auto found = impl.pieces.find(name);
  // Pieces come first, then buttons. An empty name, or one found in neither form, leaves no object
  // and so clears the focus.
  if (found == impl.pieces.end() && !name.empty()) found = impl.pieces.find("button " + std::string(name));
  AtkObject* focus = found == impl.pieces.end() ? nullptr : found->second;
  if (focus == impl.focus) return;
  if (impl.focus != nullptr) {
    // The flag changes before the notice goes out, so that RefStateSet agrees with it if a reader
    // asks at once. The old object loses the focus before the new one gains it.
    NodeOf(impl.focus).focused = false;
    atk_object_notify_state_change(impl.focus, ATK_STATE_FOCUSED, FALSE);
  }
  impl.focus = focus;
  if (focus != nullptr) {
    NodeOf(focus).focused = true;
    atk_object_notify_state_change(focus, ATK_STATE_FOCUSED, TRUE);
  }
}

void AtkReader::Announce(std::string_view text) {
  // ATK's announcement, which the bridge gives readers as AT-SPI's; an ATK without it has no way
  // to say a text that is no object's, and the piece's own change must do.
  static const bool canAnnounce = g_signal_lookup("announcement", ATK_TYPE_OBJECT) != 0;
  if (!canAnnounce) return;
  // The signal needs a null-terminated string, which the view does not promise.
  const std::string said(text);
  g_signal_emit_by_name(impl_->frame, "announcement", said.c_str());
}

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

}  // namespace screen
