#pragma once

#include <QObject>

// The presses of a key the application has seen: the editor has acted on the key once its press is counted
// and the event loop runs again.
class KeyPresses : public QObject
{
public:
    explicit KeyPresses(int key) : m_iKey(key) {}
    int count() const { return m_iCount; }
    // Counts from now on, before every filter installed so far: the views' own filter takes the keys it
    // acts on.
    void Watch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_iKey;
    int m_iCount = 0;
};
