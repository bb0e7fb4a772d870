#include "common/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace korvan::test {

void ScriptedPrompter::Warn(const QString& caption, const QString& text) {
  shown.append({Shown::Warning, caption, text});
}

Answer ScriptedPrompter::Ask(const QString& caption, const QString& text) {
  shown.append({Shown::Question, caption, text});
  if (answers_.isEmpty()) {
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return Answer::Cancel;
  }
  return answers_.takeFirst();
}

bool ScriptedPrompter::EditTableSettings(TableSettings& settings, bool countsEditable) {
  tableShown.append({settings, countsEditable});
  if (tableAnswers_.isEmpty()) {
    ADD_FAILURE() << "unexpected table dialog";
    return false;
  }
  const std::optional<TableSettings> a = tableAnswers_.takeFirst();
  if (!a) return false;
  settings = *a;
  return true;
}

void ScriptedPrompter::OpenExternal(const QUrl& url) { opened.append(url); }

}  // namespace korvan::test
