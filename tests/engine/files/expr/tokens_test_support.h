// Small builders of expression trees for the token and stream tests.
#pragma once

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "engine/files/expr/tokens.h"

namespace engine::token_test {

// The name goes into both Text and ColumnName, and nothing is looked up: field number and type
// keep what NewExpToken gives them until the caller sets them.
inline TExpTokenPtr Column(std::string_view name) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekColumn;
  node->Text = std::string(name);
  node->ColumnName = std::string(name);
  return node;
}

inline TExpTokenPtr Int(std::int32_t value) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekConstant;
  node->Text = std::to_string(value);
  node->SetIntegerValue(value);
  return node;
}

// Text holds the quoted form and the value the bare one, so a text of three letters gets a Text of
// five characters. A quote inside the text is not doubled.
inline TExpTokenPtr Str(std::string_view text) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekConstant;
  node->Text = "'" + std::string(text) + "'";
  node->SetStringValue(text);
  return node;
}

inline TExpTokenPtr Unary(std::uint8_t op, TExpTokenPtr operand) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekUnaryOperator;
  node->OpCode = op;
  node->Text = "op" + std::to_string(op);
  node->SetLeft(std::move(operand));
  return node;
}

inline TExpTokenPtr Binary(std::uint8_t op, TExpTokenPtr left, TExpTokenPtr right) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = ekBinaryOperator;
  node->OpCode = op;
  node->Text = "op" + std::to_string(op);
  node->SetLeft(std::move(left));
  node->SetRight(std::move(right));
  return node;
}

// A function (or, with `kind`, a predicate) over the given arguments.
template <class... Args>
TExpTokenPtr Call(std::uint8_t kind, std::uint8_t op, Args... args) {
  TExpTokenPtr node = NewExpToken();
  node->Kind = kind;
  node->OpCode = op;
  // The fold below appends the arguments in the order given. With none it yields a bare node,
  // which Make then fills through AddArgument.
  node->Text = "fn" + std::to_string(op);
  (node->AddArgument(std::move(args)), ...);
  return node;
}

// A random tree of at most `depth` levels over every kind the plain form
// carries, with varied texts, names and values.
class TRandomTrees {
 public:
  explicit TRandomTrees(unsigned seed) : random_(seed) {}

  TExpTokenPtr Make(int depth) {
    // At depth 1 or less only the three leaf kinds can be drawn. The recursive calls pass depth -
    // 1, so this is what ends the recursion.
    const int choice = depth <= 1 ? Pick(0, 2) : Pick(0, 6);
    TExpTokenPtr node;
    switch (choice) {
      case 0:
        node = Column(Name());
        node->TableName = Pick(0, 1) ? "T" : "";
        node->FieldNumber = static_cast<std::uint16_t>(Pick(0, 40));
        break;
      case 1:
        node = Int(Pick(-100000, 100000));
        break;
      case 2:
        // The text can reach 12 + 300 = 312 bytes, so some constants are longer than a one-byte
        // length can count.
        node = Str(Name() + std::string(static_cast<std::size_t>(Pick(0, 300)), 'x'));
        if (Pick(0, 3) == 0) node->IsNull = 1;
        break;
      case 3:
        node = Unary(opNot, Make(depth - 1));
        break;
      case 4:
        // Both bounds can be drawn, so the codes from opEqual to opOr must stay binary operators.
        // C++ leaves the order of these argument calls open, so one seed may give different trees
        // under different compilers.
        node = Binary(static_cast<std::uint8_t>(Pick(opEqual, opOr)), Make(depth - 1), Make(depth - 1));
        break;
      case 5: {
        node = Call(ekFunction, opCoalesce);
        const int count = Pick(1, 4);
        for (int i = 0; i < count; ++i) node->AddArgument(Make(depth - 1));
        break;
      }
      default: {
        node = Call(ekPredicate, opIn);
        const int count = Pick(1, 5);
        for (int i = 0; i < count; ++i) node->AddArgument(Make(depth - 1));
        break;
      }
    }
    // Drawn for every node whatever its kind, so a subtype or scale need not fit the node's value.
    node->OptimizeLevel = static_cast<std::uint8_t>(Pick(0, 2));
    node->CaseInsensitive = static_cast<std::uint8_t>(Pick(0, 1));
    node->PartialLength = Pick(0, 3);
    node->SubType = static_cast<std::uint8_t>(Pick(0, 1) ? 0 : stFixedChar);
    node->Scale = static_cast<std::uint8_t>(Pick(0, 4));
    return node;
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::string Name() {
    std::string name;
    const int length = Pick(1, 12);
    for (int i = 0; i < length; ++i) name += static_cast<char>(Pick(0, 1) ? Pick('A', 'Z') : Pick(0xC0, 0xFE));
    return name;
  }

  std::mt19937 random_;
};

}  // namespace engine::token_test
