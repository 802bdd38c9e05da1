#pragma once
// The captions of the Add/Save and Modify/Cancel buttons of every list-and-form
// dialog. The dialog's state lives in these captions and is read back by
// comparing them as exact texts: "添加", "添  加" (two ASCII blanks) and
// "添　加" (one ideographic blank) are three different captions. A dialog's
// template carries its add and modify captions as the buttons' first texts.

struct ListFormCaptions {
    const char* add;
    const char* save;
    const char* modify;
    const char* cancel;
};

namespace listform {

inline constexpr ListFormCaptions kBuildingCaptions{"添加", "保存", "修改", "取消"};
inline constexpr ListFormCaptions kCellCaptions{"添加", "保存", "修改", "取消"};
inline constexpr ListFormCaptions kEstateCaptions{"添  加", "保  存", "修  改", "取  消"};
inline constexpr ListFormCaptions kRoomCaptions{"添　加", "保　存", "修　改", "取　消"};
inline constexpr ListFormCaptions kStoreCaptions{"添加", "保存", "修改", "取消"};
inline constexpr ListFormCaptions kStallCaptions{"添  加", "保  存", "修  改", "取  消"};
inline constexpr ListFormCaptions kParkCaptions{"添加", "保存", "修改", "取消"};
inline constexpr ListFormCaptions kCarbarnCaptions{"添加", "保存", "修改", "取消"};
inline constexpr ListFormCaptions kCleanCaptions{"添  加", "保  存", "修  改", "取  消"};
inline constexpr ListFormCaptions kVirescenceCaptions{"添  加", "保  存", "修  改", "取  消"};
inline constexpr ListFormCaptions kOwnerRecordCaptions{"添加", "保存", "修改", "取消"};
inline constexpr ListFormCaptions kOwnerCouncilCaptions{"添加", "保存", "修改", "取消"};
inline constexpr ListFormCaptions kTypeCaptions{"添  加", "保  存", "修  改", "取  消"};
inline constexpr ListFormCaptions kNonBusinessFeeCaptions{"新　增", "保　存", "修　改", "取　消"};

}  // namespace listform
