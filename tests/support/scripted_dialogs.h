// A Dialogs that plays a script: the open dialog's answers, the texts typed into the chooser, the answers
// to the questions; and that records everything the run showed.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runs/dialogs.h"
#include "runs/template_chooser.h"

namespace testing_support {

// What one template chooser showed once the scripted texts were typed into it, one entry per call
// to chooseTemplate.
struct ChooserSeen {
    std::vector<std::string> items;
    std::string templateText, description, turn;
    std::vector<std::string> sessions;
};

class ScriptedDialogs : public runs::Dialogs {
public:
    // Each open dialog takes the front answer; an empty queue and a nullopt both give an empty
    // list, as a cancelled dialog does.
    std::deque<std::optional<std::filesystem::path>> openAnswers;  // nullopt: cancelled
    std::optional<text::AnsiString> typeTemplate, typeLanguage;
    // A question without an entry here is answered false.
    std::map<runs::Question, bool> answers;
    // When set, chooseTemplate still records what the chooser showed and then returns false.
    bool callOff = false;

    std::vector<std::string> informed, warnings, failures, questions;
    std::vector<ChooserSeen> choosers;
    // Keeps only the last state set, not the sequence of calls.
    bool busyNow = false;

    std::vector<std::filesystem::path> openCentreDocuments() override {
        if (openAnswers.empty()) return {};
        auto answer = openAnswers.front();
        openAnswers.pop_front();
        if (!answer) return {};
        return {*answer};
    }
    void inform(const text::AnsiString& text) override { informed.push_back(text.toUtf8()); }
    bool confirm(runs::Question question, const text::AnsiString& text) override {
        questions.push_back(text.toUtf8());
        // count is checked first so that an unscripted question is never added to the map.
        return answers.count(question) ? answers[question] : false;
    }
    bool chooseTemplate(runs::TemplateChooser& chooser) override {
        // The language is typed before the template, and every item is read only after both, so
        // the record holds what the chooser shows after the template is typed.
        if (typeLanguage) chooser.setLanguageText(*typeLanguage);
        if (typeTemplate) chooser.setTemplateText(*typeTemplate);
        ChooserSeen seen;
        for (const auto& item : chooser.templateItems()) seen.items.push_back(item.toUtf8());
        seen.templateText = chooser.templateText().toUtf8();
        seen.description = chooser.description().toUtf8();
        seen.turn = chooser.turn().toUtf8();
        for (const auto& s : chooser.sessions()) seen.sessions.push_back(s.toUtf8());
        choosers.push_back(seen);
        return !callOff;
    }
    void busy(bool on) override { busyNow = on; }
    void warn(const text::AnsiString& text) override { warnings.push_back(text.toUtf8()); }
    void fail(const std::string& message) override { failures.push_back(message); }
};

}  // namespace testing_support
