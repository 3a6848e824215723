// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tables indexed from 1, as the record numbers them. Sizing a table makes it anew,
// every entry empty; an index out of range is a bug and stops a debug build.

#include <array>
#include <cassert>
#include <cstddef>
#include <vector>

template <class T>
class Table1 {
 public:
  Table1() = default;
  explicit Table1(int size) { Resize(size); }

  void Resize(int size) { items_.assign(size > 0 ? static_cast<std::size_t>(size) : 0, T{}); }
  void Shrink(int size) { if (size >= 0 && static_cast<std::size_t>(size) < items_.size()) items_.resize(size); }
  int Size() const { return static_cast<int>(items_.size()); }

  T& operator()(int i) { assert(i >= 1 && i <= Size()); return items_[i - 1]; }
  const T& operator()(int i) const { assert(i >= 1 && i <= Size()); return items_[i - 1]; }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T> items_;
};

// rows × columns, both from 1; the record writes coordinates as (row, column) = (x|y|z, vertex).
template <class T>
class Table2 {
 public:
  Table2() = default;
  Table2(int rows, int cols) { Resize(rows, cols); }

  void Resize(int rows, int cols) {
    rows_ = rows > 0 ? rows : 0;
    cols_ = cols > 0 ? cols : 0;
    items_.assign(static_cast<std::size_t>(rows_) * cols_, T{});
  }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool operator==(const Table2&) const = default;

  T& operator()(int r, int c) { return items_[Index(r, c)]; }
  const T& operator()(int r, int c) const { return items_[Index(r, c)]; }

 private:
  std::size_t Index(int r, int c) const {
    assert(r >= 1 && r <= rows_ && c >= 1 && c <= cols_);
    return static_cast<std::size_t>(c - 1) * rows_ + (r - 1);
  }
  int rows_ = 0, cols_ = 0;
  std::vector<T> items_;
};

template <class T>
class Table3 {
 public:
  Table3() = default;
  void Resize(int n1, int n2, int n3) {
    n1_ = n1 > 0 ? n1 : 0;
    n2_ = n2 > 0 ? n2 : 0;
    n3_ = n3 > 0 ? n3 : 0;
    items_.assign(static_cast<std::size_t>(n1_) * n2_ * n3_, T{});
  }
  int Size1() const { return n1_; }
  int Size2() const { return n2_; }
  int Size3() const { return n3_; }
  bool operator==(const Table3&) const = default;

  T& operator()(int i, int j, int k) { return items_[Index(i, j, k)]; }
  const T& operator()(int i, int j, int k) const { return items_[Index(i, j, k)]; }

 private:
  std::size_t Index(int i, int j, int k) const {
    assert(i >= 1 && i <= n1_ && j >= 1 && j <= n2_ && k >= 1 && k <= n3_);
    return (static_cast<std::size_t>(k - 1) * n2_ + (j - 1)) * n1_ + (i - 1);
  }
  int n1_ = 0, n2_ = 0, n3_ = 0;
  std::vector<T> items_;
};

// A grid with its own lower bounds, such as the point classes around the model face
// (first index t from −1, second index s from −b − 1).
template <class T>
class OffsetGrid {
 public:
  OffsetGrid() = default;
  void Resize(int lo1, int hi1, int lo2, int hi2) {
    lo1_ = lo1; hi1_ = hi1; lo2_ = lo2; hi2_ = hi2;
    const int n1 = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
    const int n2 = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
    items_.assign(static_cast<std::size_t>(n1) * n2, T{});
  }
  bool Contains(int i, int j) const { return i >= lo1_ && i <= hi1_ && j >= lo2_ && j <= hi2_; }
  int Low1() const { return lo1_; }
  int High1() const { return hi1_; }
  int Low2() const { return lo2_; }
  int High2() const { return hi2_; }

  T& operator()(int i, int j) { return items_[Index(i, j)]; }
  const T& operator()(int i, int j) const { return items_[Index(i, j)]; }

 private:
  std::size_t Index(int i, int j) const {
    assert(Contains(i, j));
    return static_cast<std::size_t>(j - lo2_) * (hi1_ - lo1_ + 1) + (i - lo1_);
  }
  int lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
  std::vector<T> items_;
};

// A table of fixed size, indexed from 1.
template <class T, int N>
struct FixedTable {
  std::array<T, N> Items{};
  T& operator()(int i) { assert(i >= 1 && i <= N); return Items[i - 1]; }
  const T& operator()(int i) const { assert(i >= 1 && i <= N); return Items[i - 1]; }
  static constexpr int Size() { return N; }
  bool operator==(const FixedTable&) const = default;
};
