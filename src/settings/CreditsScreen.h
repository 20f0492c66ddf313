#pragma once
// The credits page, reached from the settings screen: one card per third-party asset of
// content/credits.json (a heading in the selected language, where it comes from, its
// author, its licence and the address of its source), in a list that scrolls by dragging
// anywhere on it or its scroll bar, and a back button that returns to the screen below.
//
// The list is built when the screen is created: a copy of "entryTemplate" (an inactive
// object whose Label, on the object or a child, receives the text) under "entryParent"
// per entry, named "entry<i>". Texts are set, and each card's height fitted to its text,
// every time the screen is shown, so the captions follow the language. credits.json is a
// JSON list of objects with the strings "title" (the heading's entry in the string table
// "UI"), "asset" (the files it covers, for the maintainers; not shown), "source", "author",
// "licence" and "url"; an entry that is not such an object is left out with an error line
// naming it, and an unreadable file gives an error line and an empty list.
//
// Editor fields: those of Panel, "BackButton", "credits" (the text asset credits.json),
// "entryTemplate", "entryParent".

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/TextAsset.h"
#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::Credits {

class CreditsScreen : public Panel {
public:
    // One third-party asset.
    struct Entry {
        std::string title, asset, source, author, licence, url;  // every one given, not empty

        void visitFields(platform::FieldVisitor& v);
    };

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void Show() override;
    using Panel::Show;
    void Update() override;

    // The entries of a credits file; malformed ones are left out with an error line.
    static std::vector<Entry> Parse(std::string_view json, std::string_view file);
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    void OnBackButton();
    // Sets every card's text in the current language and fits its height.
    void Fill();
    void Fit();

    platform::Ref<platform::Button> BackButton;
    const platform::TextAsset* credits = nullptr;
    platform::Ref<platform::GameObject> entryTemplate;
    platform::Ref<platform::GameObject> entryParent;

    std::vector<Entry> entries_;
    std::vector<platform::Ref<platform::GameObject>> cards_;
};

}  // namespace Nomvale::UI::Credits
