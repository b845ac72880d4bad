/*
 * Defines the UI's enumerations, each paired with a table that links its values to their names.
 * Reflection code finds a table by calling ReflectEnum with a value of the enum. A new enumerator
 * needs a row in its table as well, or it has no name there.
 */
#pragma once

#include "engine/reflect/EnumTable.h"

namespace Engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    // Values run row by row, three to a row, so value / 3 is the row and value % 3 the column:
    // MiddleRight is 5, giving row 1 and column 2.
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The unnamed parameter only selects the overload by its type; its value is ignored. The table is
// built on the first call and shared by later ones, so the returned reference stays valid until
// static objects are destroyed.
inline const EnumTable<TextAnchor>& ReflectEnum(TextAnchor) {
    static const EnumTable<TextAnchor> table{
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    return table;
}

enum class FontStyle { Normal = 0, Bold = 1 };

inline const EnumTable<FontStyle>& ReflectEnum(FontStyle) {
    static const EnumTable<FontStyle> table{{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}};
    return table;
}

// Numbers are explicit and not contiguous: 1 and 2 have no enumerator, so don't loop over the
// range or index an array by count.
enum class ImageType { Simple = 0, Filled = 3 };

inline const EnumTable<ImageType>& ReflectEnum(ImageType) {
    static const EnumTable<ImageType> table{{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}};
    return table;
}

// Radial360 is 4, with 2 and 3 unassigned; a cast from an integer can therefore yield a value
// without a table row.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

inline const EnumTable<FillMethod>& ReflectEnum(FillMethod) {
    static const EnumTable<FillMethod> table{{"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial360", FillMethod::Radial360}};
    return table;
}

// Rectangle is zero, so a value-initialized shape is the plain one.
enum class SpriteShape { Rectangle = 0, Disc = 1, RoundedRectangle = 2 };

inline const EnumTable<SpriteShape>& ReflectEnum(SpriteShape) {
    static const EnumTable<SpriteShape> table{{"Rectangle", SpriteShape::Rectangle},
                                              {"Disc", SpriteShape::Disc},
                                              {"RoundedRectangle", SpriteShape::RoundedRectangle}};
    return table;
}

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

inline const EnumTable<ScreenMatchMode>& ReflectEnum(ScreenMatchMode) {
    static const EnumTable<ScreenMatchMode> table{{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                  {"Expand", ScreenMatchMode::Expand},
                                                  {"Shrink", ScreenMatchMode::Shrink}};
    return table;
}

} // namespace Engine
