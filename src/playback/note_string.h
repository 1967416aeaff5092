#pragma once
// A chord as the playback state carries it: one byte per sounding note, the byte being the MIDI
// note number, lowest first. Fixed capacity, so copying one never allocates on the playback
// path. Longer texts keep their first kCapacity notes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelwise {

template <std::size_t N>
class FixedNotes {
  public:
    static constexpr std::size_t kCapacity = N;

    FixedNotes() = default;
    explicit FixedNotes(std::string_view text) { Assign(text); }

    void Assign(std::string_view text) {
        size_ = std::min(text.size(), N);
        std::copy_n(text.data(), size_, notes_.data());
    }
    void Clear() { size_ = 0; }
    // False when full.
    bool Append(int note) {
        if (size_ == N) {
            return false;
        }
        notes_[size_++] = static_cast<char>(note);
        return true;
    }
    // Inserts before position `index` (0-based); false when full.
    bool Insert(std::size_t index, int note) {
        if (size_ == N || index > size_) {
            return false;
        }
        std::copy_backward(notes_.data() + index, notes_.data() + size_, notes_.data() + size_ + 1);
        notes_[index] = static_cast<char>(note);
        ++size_;
        return true;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The note at `index` (0-based) as a number 0-255.
    int operator[](std::size_t index) const { return static_cast<std::uint8_t>(notes_[index]); }
    bool Contains(int note) const { return View().find(static_cast<char>(note)) != npos; }
    std::string_view View() const { return {notes_.data(), size_}; }
    std::string Str() const { return std::string(View()); }

    friend bool operator==(const FixedNotes& a, const FixedNotes& b) {
        return a.View() == b.View();
    }

  private:
    static constexpr std::size_t npos = std::string_view::npos;
    std::array<char, N> notes_{};
    std::size_t size_ = 0;
};

// The chord of one step. A guitar chord has at most six notes; there is room for twice that.
inline constexpr std::size_t kMaxChordNotes = 12;
using NoteString = FixedNotes<kMaxChordNotes>;

}  // namespace kelwise
