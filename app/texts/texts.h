// Bau Cua: every text the player reads, by key, in the language of a table
// of texts (one file per language, vi.cpp the first). Texts with values in
// them are format strings: "{0}", "{1}", ... stand for the arguments in
// order. Command-line messages and logs are not player texts and stay in
// the code that writes them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace baucua::texts {

enum class Text : int {
  // The menu and the window.
  GameTitle,  // also the window's title
  MenuPlay,   // the menu button to "20192020"
  MenuFight,  // the menu button to "GamePlay"
  MenuWatch,  // the menu button to "WatchScene"
  MenuLanguage,  // the menu button that switches the language: the other language's own name
  // The tables.
  ResultRowTitle,  // over the last result of "GamePlay"
  ResultPrompt,    // the result panel before the first open
  ResultCount,     // {0} dice show animal {1}
  ResultCountsBetween,
  AnimalBau,  // the six animals, in face order
  AnimalCua,
  AnimalTom,
  AnimalCa,
  AnimalGa,
  AnimalNai,
  AnimalBauLong,  // the six animals where there is room, in face order
  AnimalCuaLong,
  AnimalTomLong,
  AnimalCaLong,
  AnimalGaLong,
  AnimalNaiLong,
  // The bet board.
  SeatName,  // the default name of seat {0} (1-based)
  Undo,
  ClearBets,
  Rebet,
  TopUp,
  DealerLine,       // the dealer's total {0} of the latest open
  NameBlank,        // a name kept empty or only spaces
  NameTaken,        // name {0} belongs to another player
  StakeShort,       // a stake of {1} above the balance {0}
  StakeLocked,      // a stake while the bowl is closed
  StakeOverLimit,   // a stake some throw could pay back past the chip limit
  // The check view.
  TableLine,         // table code {0}, round {1}
  CheckTitle,
  CommitmentTitle,
  RevealedRound,           // round {0} opened
  RevealedRoundAbandoned,  // round {0} drawn and never opened
  NoRoundYet,
  RevealedPlayerSeed,       // the player seed {0} of the round
  RevealedPlayerSeedEmpty,
  AnimalsBetween,    // between the animals of the revealed round
  HistoryTitle,
  HistoryLine,       // round {0}, animals {1}
  HistoryBetween,    // between the animals of a history line
  AnimalCount,       // animal {0} came up {1} times
  AnimalCountsLine,  // the counts {0} over {1} opened rounds
  AnimalCountsBetween,
  SeedFieldClosed,          // the bowl is closed, no player seed
  SeedFieldClosedWithSeed,  // the bowl is closed, player seed {0}
  SeedFieldEmpty,
  SeedFieldSet,  // player seed {0}
  SeedWhy0,
  SeedWhy1,
  SaveJournal,
  CheckClose,
  TableQrHint,       // under the two QR codes: what another phone does with them
  DieCounts,         // die {0} (1-based): its counts {1}
  DieCountsBetween,  // between the counts of a die line
  CountsExpected,    // fair dice expect {0} of each animal, {1} of each face of a die
  SpreadTooFew,      // {0} rounds, fewer than the {1} it takes to judge
  SpreadNothingUnusual,  // over {0} rounds
  SpreadUneven,          // by chance once in {0} tables
  SpreadUnevenRarer,     // by chance less than once in {0} tables
  ThousandsSeparator,    // "1.000.000"
  DecimalSeparator,      // "3,5"
  // The watch view.
  WatchTitle,
  WatchCameraOn,         // the camera is scanning
  WatchPasteEmpty,       // the paste field, not being edited
  WatchPasteEditing,     // the paste field while editing, draft {0}
  WatchHowTo,            // before any table: what to scan first
  WatchNoTable,          // a round's code before any table's
  WatchNewTable,         // table {0} recorded
  WatchSameTable,        // table {0} scanned again
  WatchRoundVerified,    // round {0} verified
  WatchRoundAlarm,       // round {0} is an alarm: {1} the reasons
  WatchRepeat,           // round {0} scanned before
  WatchFull,             // the table holds {0} scans already
  WatchBad,              // not a code of the game: {0} what is wrong
  WatchTableLine,        // table {0}: {1} rounds verified, {2} alarms
  WatchRowVerified,      // round {0} verified: animals {1}
  WatchRowAlarm,         // round {0} alarm: {1} the reasons
  WatchRowNotScanned,    // round {0} not scanned
  WatchRowsNotScanned,   // rounds {0} to {1} not scanned
  WatchAlarmsBetween,
  WatchAlarmsMore,       // after the first reasons, for the others
  AlarmOtherCommitment,  // the reasons of an alarm, in the order of fair::Alarm
  AlarmBeyondLength,
  AlarmOffCommitment,
  AlarmOffLastRound,     // does not chain to round {0}
  AlarmFacesDoNotFollow, // the faces should be {0}
  AlarmOtherScanBefore,
  WatchSaveFailed,       // {0}: what failed and what to do
  // Rooms: the host's room panel and the guest's phone.
  RoomButton,  // the table's button that opens the room
  RoomTitle,
  RoomClose,
  RoomJoinHint,  // under the join QR: what a guest does
  RoomMakingJoin,
  RoomScanAnswer,  // the camera, scanning a guest's answer
  RoomPasteAnswer,  // the paste field
  RoomNotAnswer,
  RoomConnecting,
  RoomSeated,  // guest {0} took seat {1}
  RoomNoGuests,
  RoomGuestLine,  // guest {0}, seat {1}, chips {2}
  RoomGuestAway,  // guest {0} away, seat {1}
  RoomNoWire,  // rooms need the browser version
  RoomUnreachable,  // the wire failed: {0} why
  RoomLost,  // a guest's wire closed: guest {0}
  GuestTitle,  // the guest's screen and its button
  GuestName,  // the name field: name {0}
  GuestScanJoin,
  GuestPasteJoin,
  GuestNotJoin,
  GuestMakingAnswer,
  GuestShowAnswer,  // over the answer QR
  GuestJoining,
  GuestSeat,  // seat {0}, chips {1}
  GuestBowlOpen,
  GuestBowlClosed,
  GuestStakes,  // the stakes {0}
  GuestNoStakes,
  GuestStake,  // animal {0}, amount {1}
  GuestDice,  // round {0}, animals {1}
  GuestWon,  // {0} chips
  GuestLost,  // {0} chips
  GuestEven,
  GuestVerified,  // round {0}
  GuestLeftOut,  // round {0}
  GuestAlarm,  // round {0}, what failed {1}
  GuestRefused,  // why {0}
  GuestTableFull,
  GuestNameTaken,
  GuestChainDropped,
  GuestCantBet,
  GuestShort,
  GuestDefaultName,  // a guest's first name: {0} a number
  GuestLostHost,
  GuestColour,
  FaultNotThisRound,  // the reasons of a guest's alarm, in the order of room::Fault
  FaultOwnRevealMissing,
  FaultOwnRevealChanged,
  FaultLeftOutAfterSending,  // sent {0} seconds after the lock
  FaultNotTheContributors,
  FaultOutOfOrder,
  FaultBadReveal,
  FaultRoomSeedWrong,
  FaultTableSeedWrong,
  FaultFacesWrong,
  FaultSettledWrong,
  // The lines a save of the journal leaves under its button.
  SaveNoJournal,
  SaveUnreadable,      // journal {0}, reason {1}
  SaveNoFolder,        // no folder to save in
  SaveNoFolderNamed,   // folder {0} is not a folder
  SaveTooManyCopies,   // the reason when every numbered name is taken
  SaveFailed,          // folder {0}, reason {1}
  Saved,               // to file {0}
  SaveNoDownloads,     // neither HOME nor XDG_DOWNLOAD_DIR is a folder
  ShareOffered,        // file {0} in the share sheet
  Downloaded,          // file {0} in the browser's downloads
  DownloadRefused,
  // What a screen reader says: a round opened, each player's gain or
  // loss, the bowl closed; the names of the controls without words on them.
  SayOpened,        // the animals {0} of the open
  SayAnimalsBetween,
  SayPayout,        // player {0} won or lost {1} ("+20", "−10")
  SayPayoutsBetween,
  SayClosed,
  ControlOpen,      // the table's big button while the bowl is closed
  ControlShake,     // the same button while it is open
  ControlSound,
  ControlBack,
  ControlExit,
  ControlAddPlayer,
  ControlRemovePlayer,
  ControlChip,      // chip of {0}
  ControlCell,      // stake on animal {0}, whose total is {1}
  ControlSeat,      // seat of player {0}, balance {1}
  Count  // not a text: the number of keys
};

inline constexpr std::size_t kTextCount = std::size_t(Text::Count);

// One entry of a language's table.
struct Entry {
  Text key;
  std::string_view text;  // UTF-8
};

// The texts of one language, indexed by key.
struct Language {
  std::string_view code;  // "vi"
  std::array<std::string_view, kTextCount> texts{};
};

// The table from its entries; a key without an entry has no text.
constexpr Language makeLanguage(std::string_view code, std::initializer_list<Entry> entries) {
  Language l{code, {}};
  for (const Entry& e : entries) l.texts[std::size_t(e.key)] = e.text;
  return l;
}

extern const Language kVietnamese;  // vi.cpp
extern const Language kEnglish;     // en.cpp

// The language with this code ("vi", "en"); null for any other.
const Language* findLanguage(std::string_view code);
// The codes of the languages, for messages: "vi|en".
std::string languageCodes();
// The language for the system's preferred languages, most preferred first
// (BCP 47 tags such as "vi-VN", "en_GB", "fr"): Vietnamese when the first
// is Vietnamese, English for any other; Vietnamese, the game's first
// language, when the list names none ("C" and "POSIX" name none).
const Language& languageForLocales(std::span<const std::string> preferred);
// The other language: the one the menu's language button switches to.
const Language& otherLanguage(const Language& language);

// The text of a key; a key the language lacks reads as in Vietnamese.
std::string_view text(Text key, const Language& language = kVietnamese);

// The text of a key with each "{N}" replaced by args[N]. A "{N}" with no
// such argument stays as written, and any other brace is kept as it is.
std::string format(Text key, std::initializer_list<std::string_view> args, const Language& language = kVietnamese);
std::string formatText(std::string_view pattern, std::span<const std::string_view> args);

// The name of animal 0..5 (face order); "" outside that range. The long
// name, where there is room: "Bầu · Gourd" in English.
std::string_view animalName(int animal, const Language& language = kVietnamese);
std::string_view animalLongName(int animal, const Language& language = kVietnamese);

// SeatName for seat n (1-based): the default name of a player there; and
// the same as a function for the board (bets::SeatName), which refers to
// `language` (a table of static storage, like kVietnamese).
std::string seatName(int n, const Language& language = kVietnamese);
std::function<std::string(int n)> seatNames(const Language& language = kVietnamese);

}  // namespace baucua::texts
