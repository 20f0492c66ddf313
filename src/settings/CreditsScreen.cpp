/*
 * Reads a list of credits from JSON and shows each as a card whose height follows its text.
 * OnCreated() parses the entries and copies the template once per entry, so cards_[i] belongs to
 * entries_[i]. Fill() writes the texts and ends in Fit(), which sizes the cards. Show() repeats
 * the filling to pick up the current language, and Update() repeats only the fitting.
 */
#include "settings/CreditsScreen.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/serialize/JsonFields.h"
#include "settings/localization/LocalizationService.h"
#include "shell/PanelManager.h"

namespace Nomvale::UI::Credits {
namespace {

std::string Caption(std::string_view entry) {
    const Localization::LocalizationService* service = Localization::LocalizationService::Get();
    // Without a localization service the entry's own name stands in for the text.
    return service ? service->GetLocalizedString("UI", entry) : std::string(entry);
}

platform::Label* LabelOf(platform::GameObject& card) {
    // A label on the card itself wins over one on a child.
    if (platform::Label* label = card.getComponent<platform::Label>()) return label;
    return card.getComponentInChildren<platform::Label>(true);
}

// Room around the text inside a card: the label's rectangle is inset this much (canvas px).
float VerticalInset(const platform::GameObject& card, const platform::Label& label) {
    const platform::RectTransform* cardRect = card.rectTransform();
    const platform::RectTransform* labelRect = label.gameObject().rectTransform();
    // A label sharing the card's rectangle has no margin to add. Otherwise a card 120 high with a
    // label 100 high gives 20. The label has to stretch with its card: if its height were fixed,
    // the difference would grow along with the card and Fit() would keep enlarging it.
    if (!cardRect || !labelRect || labelRect == cardRect) return 0;
    return std::max(0.0f, cardRect->size().y - labelRect->size().y);
}

}  // namespace

void CreditsScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("BackButton", BackButton);
    v("credits", credits);
    v("entryTemplate", entryTemplate);
    v("entryParent", entryParent);
}

// The names given here are the JSON keys that Parse() looks up, so renaming one changes the file
// format.
void CreditsScreen::Entry::visitFields(platform::FieldVisitor& v) {
    v("title", title);
    v("asset", asset);
    v("source", source);
    v("author", author);
    v("licence", licence);
    v("url", url);
}

std::vector<CreditsScreen::Entry> CreditsScreen::Parse(std::string_view text, std::string_view file) {
    std::vector<Entry> entries;
    std::vector<platform::FileProblem> problems;
    platform::DataReader reader(std::string(file), problems);
    const std::optional<nlohmann::json> doc = reader.parseJson(text);
    // Valid JSON of the wrong kind raises no parse problem, so one is added here; the error line
    // below needs a first problem to print.
    if (doc && !doc->is_array()) reader.problem("", "expected a list of credits");
    if (!doc || !doc->is_array()) {
        platform::Log::Error(problems.front().toString() + "; no credits are shown");
        return entries;
    }
    for (std::size_t i = 0; i < doc->size(); ++i) {
        // The reader adds to one shared list, so a longer list after this element means that the
        // element itself was faulty.
        const std::size_t before = problems.size();
        const std::string path = platform::DataReader::elementPath("", i);
        Entry entry;
        if (!(*doc)[i].is_object()) {
            reader.problem(path, "expected an object");
        } else {
            platform::JsonFieldReader fields((*doc)[i], path, reader, {.strict = true});
            entry.visitFields(fields);
            // Comes after visitFields(), once the known keys have been asked for; what remains in
            // the object is unknown.
            fields.reportUnknownFields();
        }
        // Faulty entries leave no gap: if the second of three is bad, the third becomes
        // entries_[1] and its card is named "entry1".
        if (problems.size() == before) entries.push_back(std::move(entry));
        for (std::size_t k = before; k < problems.size(); ++k)
            platform::Log::Error(problems[k].toString() + "; the credit is left out");
    }
    return entries;
}

void CreditsScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* b = BackButton.get()) b->onClick().Add(this, &CreditsScreen::OnBackButton);
    if (!credits) {
        platform::Log::Error(toString() + " has no credits file");
        return;
    }
    entries_ = Parse(credits->text, credits->path);
    platform::GameObject* original = entryTemplate.get();
    platform::GameObject* parent = entryParent.get();
    if (!original || !parent) {
        platform::Log::Error(toString() + " needs an entryTemplate and an entryParent to list the credits");
        return;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        platform::GameObject& card = engine().scene().instantiate(*original, parent);
        card.setName("entry" + std::to_string(i));
        // The template is kept inactive, so its copy has to be switched on.
        card.setActive(true);
        cards_.emplace_back(&card);
    }
    Fill();
}

void CreditsScreen::Show() {
    Panel::Show();
    Fill();
}

void CreditsScreen::Fill() {
    const std::string by = Caption("Credits_By");
    const std::string licence = Caption("Credits_Licence");
    // Bounded by both lists, because entries_ is filled while cards_ stays empty when the template
    // or the parent is not set.
    for (std::size_t i = 0; i < cards_.size() && i < entries_.size(); ++i) {
        platform::GameObject* card = cards_[i].get();
        platform::Label* label = card ? LabelOf(*card) : nullptr;
        if (!label) continue;
        const Entry& e = entries_[i];
        // Only the title and the two captions go through the string table; source, author, licence
        // and address appear as written in the file. The tags are the label's rich text markup.
        label->setText("<b>" + Caption(e.title) + "</b>\n" + e.source + "\n" + by + " " + e.author + " · " + licence +
                       " " + e.licence + "\n<color=#1B57B5>" + e.url + "</color>");
    }
    Fit();
}

void CreditsScreen::Fit() {
    for (const platform::Ref<platform::GameObject>& ref : cards_) {
        platform::GameObject* card = ref.get();
        platform::Label* label = card ? LabelOf(*card) : nullptr;
        platform::RectTransform* rect = card ? card->rectTransform() : nullptr;
        if (!label || !rect) continue;
        // Rounded up so that the last line is not cut: a text of 83.2 plus an inset of 20 gives
        // 104.
        const float height = std::ceil(label->preferredHeight() + VerticalInset(*card, *label));
        // Differences under one pixel are ignored, so the call made each frame by Update() does
        // not keep rewriting a size that already fits. For a target of 104, a card of 103.5 stays
        // and one of 102 is resized.
        if (std::abs(rect->size().y - height) >= 1) rect->setSizeDelta({rect->sizeDelta().x, height});
    }
}

void CreditsScreen::Update() {
    // The text's height depends on the screen's pixel scale: keep the cards fitted.
    if (IsShown()) Fit();
}

void CreditsScreen::OnBackButton() { PanelManager::PrevPanel(false, false); }

}  // namespace Nomvale::UI::Credits
