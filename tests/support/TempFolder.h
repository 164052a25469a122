#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace parlovox::test {

/// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() { EXPECT_TRUE(m_dir.isValid()); }
    [[nodiscard]] QString Path(const QString& name = {}) const {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace parlovox::test
