// The Vietnamese texts: the game's first language and the one each other
// language falls back to for a key it lacks.
#include "app/texts/texts.h"

namespace baucua::texts {

// Supplies the Vietnamese table that text() reads directly or as the fallback for an empty entry
// in another language. Nothing stands behind it, so a key empty in both gives an empty view.
// makeLanguage stores each string at its key's index: the order of entries is free, and a repeated
// key keeps its last text. constinit forces the table to be built at compile time, so other static
// initializers can already read it. Placeholder numbers must match the argument order at the call:
// StakeShort with "5" and "20" reads "Còn 5, không đủ cược 20."
constinit const Language kVietnamese = makeLanguage("vi", {
    {Text::GameTitle, "Bầu Cua Tôm Cá"},
    {Text::MenuPlay, "Chơi"},
    {Text::MenuFight, "Đối kháng"},

    {Text::ResultRowTitle, "Kết quả"},
    {Text::ResultPrompt, "Mở bát để xem kết quả"},
    {Text::ResultCount, "{0} {1}"},
    {Text::ResultCountsBetween, "  ·  "},
    {Text::AnimalBau, "Bầu"},
    {Text::AnimalCua, "Cua"},
    {Text::AnimalTom, "Tôm"},
    {Text::AnimalCa, "Cá"},
    {Text::AnimalGa, "Gà"},
    {Text::AnimalNai, "Nai"},

    {Text::SeatName, "Người chơi {0}"},
    {Text::Undo, "Hoàn tác"},
    {Text::ClearBets, "Xoá cược"},
    {Text::Rebet, "Cược lại"},
    {Text::TopUp, "Nạp"},
    {Text::DealerLine, "Nhà cái: {0}"},
    {Text::NameBlank, "Tên cần ít nhất một chữ."},
    {Text::NameTaken, "Đã có người tên «{0}»."},
    {Text::StakeShort, "Còn {0}, không đủ cược {1}."},
    {Text::StakeLocked, "Bát đang úp: mở bát rồi cược."},
    {Text::StakeOverLimit, "Cược này có thể thắng quá giới hạn chip."},

    {Text::TableLine, "Bàn {0} · ván {1}"},
    {Text::CheckTitle, "Kiểm tra xúc xắc"},
    {Text::CommitmentTitle, "Cam kết của bàn (có từ trước mọi lần cược):"},
    {Text::RevealedRound, "Ván {0} đã mở · hạt giống của ván:"},
    {Text::RevealedRoundAbandoned, "Ván {0} (bỏ dở) đã mở · hạt giống của ván:"},
    {Text::NoRoundYet, "Chưa mở ván nào: hạt giống chỉ lộ ra khi mở bát."},
    {Text::RevealedPlayerSeed, "Hạt giống người chơi: «{0}»"},
    {Text::RevealedPlayerSeedEmpty, "Hạt giống người chơi: (trống)"},
    {Text::AnimalsBetween, " · "},
    {Text::HistoryTitle, "10 ván mở gần nhất:"},
    {Text::HistoryLine, "Ván {0}: {1}"},
    {Text::HistoryBetween, " "},
    {Text::AnimalCount, "{0} {1}"},
    {Text::AnimalCountsLine, "{0} (trong {1} ván)"},
    {Text::AnimalCountsBetween, " · "},
    {Text::SeedFieldClosed, "Mở bát để gõ hạt giống"},
    {Text::SeedFieldClosedWithSeed, "Mở bát để gõ hạt giống · «{0}»"},
    {Text::SeedFieldEmpty, "Chạm để gõ hạt giống của bạn"},
    {Text::SeedFieldSet, "Hạt giống: «{0}» · chạm để đổi"},
    {Text::SeedWhy0, "Hạt giống người chơi trộn vào ván sau. Bàn đã cam kết trước,"},
    {Text::SeedWhy1, "nên không ai, kể cả máy, chọn được kết quả theo nó."},
    {Text::SaveJournal, "Lưu nhật ký"},
    {Text::CheckClose, "Chạm để đóng"},

    {Text::SaveNoJournal, "Chưa có nhật ký để lưu: chưa ghi ván nào, hoặc nhật ký đang tắt."},
    {Text::SaveUnreadable, "Không đọc được nhật ký {0} ({1})."},
    {Text::SaveNoFolder, "Không có thư mục để lưu: hãy đặt XDG_DOWNLOAD_DIR là một thư mục."},
    {Text::SaveNoFolderNamed, "Không có thư mục để lưu {0}: hãy đặt XDG_DOWNLOAD_DIR là một thư mục."},
    {Text::SaveTooManyCopies, "đã có quá nhiều bản lưu"},
    {Text::SaveFailed, "Không lưu được vào {0} ({1}): hãy xem quyền ghi và chỗ trống của thư mục này rồi thử lại."},
    {Text::Saved, "Đã lưu nhật ký vào {0}"},
    {Text::SaveNoDownloads, "Không tìm thấy thư mục để lưu: hãy đặt HOME hoặc XDG_DOWNLOAD_DIR là một thư mục."},
    {Text::ShareOffered, "Chọn nơi gửi {0} trong bảng chia sẻ."},
    {Text::Downloaded, "Đã tải xuống {0} vào mục Tải xuống."},
    {Text::DownloadRefused, "Trình duyệt không cho tải tệp xuống: hãy thử trình duyệt khác."},
});

}  // namespace baucua::texts
