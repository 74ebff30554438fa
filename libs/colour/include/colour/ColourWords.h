#pragma once

// The Bulgarian colour words, once: the window names a swatch with them for screen readers, and
// album_import reads them from a form's "favourite colour" answers. One table, so every word
// the window says is one the import understands, and a colour imported by its name is named
// back by that name.

#include <array>
#include <cstddef>

namespace zorvel::colour {

struct ColourWord {
    // The neuter form, as the window names a swatch ("тюркоазено", "синьо").
    const char16_t *name;
    // Every form a child may write: masculine, feminine, neuter, plural, and the shortened
    // forms people use beside them (тюркоазна beside тюркоазена). Unused slots are null.
    std::array<const char16_t *, 8> forms;
    // The typical shade of the word, chosen by eye against real favourite colours so that each
    // gets the name a person would give it; the import writes this shade for the word.
    int red;
    int green;
    int blue;
    // Whether the window names swatches with this word. The words that do not are shades of
    // one that does (бордо is dark red), understood by the import all the same.
    bool namesSwatches = true;
};

inline constexpr std::array kColourWords = {
    ColourWord{u"черно", {u"черен", u"черна", u"черно", u"черни"}, 0, 0, 0},
    ColourWord{u"бяло", {u"бял", u"бяла", u"бяло", u"бели"}, 255, 255, 255},
    ColourWord{u"сиво", {u"сив", u"сива", u"сиво", u"сиви"}, 128, 128, 128},
    ColourWord{
        u"светлосиво", {u"светлосив", u"светлосива", u"светлосиво", u"светлосиви"}, 200, 200, 200},
    ColourWord{u"тъмносиво", {u"тъмносив", u"тъмносива", u"тъмносиво", u"тъмносиви"}, 64, 64, 64},
    ColourWord{u"червено", {u"червен", u"червена", u"червено", u"червени"}, 230, 0, 0},
    ColourWord{u"тъмночервено",
               {u"тъмночервен", u"тъмночервена", u"тъмночервено", u"тъмночервени"},
               139,
               0,
               0},
    ColourWord{u"малиново", {u"малинов", u"малинова", u"малиново", u"малинови"}, 220, 20, 100},
    ColourWord{u"розово", {u"розов", u"розова", u"розово", u"розови"}, 255, 130, 190},
    ColourWord{u"оранжево", {u"оранжев", u"оранжева", u"оранжево", u"оранжеви"}, 255, 140, 0},
    ColourWord{u"жълто", {u"жълт", u"жълта", u"жълто", u"жълти"}, 255, 230, 0},
    ColourWord{u"кафяво", {u"кафяв", u"кафява", u"кафяво", u"кафяви"}, 130, 70, 20},
    ColourWord{u"бежово", {u"бежов", u"бежова", u"бежово", u"бежови"}, 235, 220, 180},
    ColourWord{u"маслинено",
               {u"маслинен", u"маслинена", u"маслинено", u"маслинени", u"маслинов", u"маслинова",
                u"маслиново", u"маслинови"},
               120,
               120,
               0},
    ColourWord{u"жълтозелено",
               {u"жълтозелен", u"жълтозелена", u"жълтозелено", u"жълтозелени"},
               170,
               220,
               40},
    ColourWord{u"зелено", {u"зелен", u"зелена", u"зелено", u"зелени"}, 0, 160, 0},
    ColourWord{u"светлозелено",
               {u"светлозелен", u"светлозелена", u"светлозелено", u"светлозелени"},
               130,
               240,
               130},
    ColourWord{
        u"тъмнозелено", {u"тъмнозелен", u"тъмнозелена", u"тъмнозелено", u"тъмнозелени"}, 0, 90, 0},
    ColourWord{u"тюркоазено",
               {u"тюркоазен", u"тюркоазена", u"тюркоазено", u"тюркоазени", u"тюркоазна",
                u"тюркоазно", u"тюркоазни", u"тюркоаз"},
               50,
               210,
               200},
    ColourWord{u"светлосиньо",
               {u"светлосин", u"светлосиня", u"светлосиньо", u"светлосини"},
               100,
               180,
               255},
    ColourWord{u"синьо", {u"син", u"синя", u"синьо", u"сини"}, 0, 60, 230},
    ColourWord{u"тъмносиньо", {u"тъмносин", u"тъмносиня", u"тъмносиньо", u"тъмносини"}, 0, 0, 128},
    ColourWord{
        u"виолетово", {u"виолетов", u"виолетова", u"виолетово", u"виолетови"}, 200, 130, 240},
    ColourWord{u"лилаво", {u"лилав", u"лилава", u"лилаво", u"лилави"}, 130, 40, 170},
    ColourWord{u"пурпурно", {u"пурпурен", u"пурпурна", u"пурпурно", u"пурпурни"}, 230, 0, 230},
    // Shades children name that the window folds into a word above.
    ColourWord{
        u"бордо", {u"бордо", u"бордов", u"бордова", u"бордово", u"бордови"}, 128, 0, 0, false},
    ColourWord{u"небесносиньо",
               {u"небесносин", u"небесносиня", u"небесносиньо", u"небесносини"},
               135,
               206,
               235,
               false},
    ColourWord{
        u"златисто", {u"златист", u"златиста", u"златисто", u"златисти"}, 255, 215, 0, false},
    ColourWord{u"сребристо",
               {u"сребрист", u"сребриста", u"сребристо", u"сребристи"},
               192,
               192,
               192,
               false},
};

} // namespace zorvel::colour
