// The precedence levels from OR down to the unary signs, with the
// comparisons and the extended predicates (LIKE, BETWEEN, IN, IS NULL).
#include <utility>

#include "engine/files/expr/parser.h"
#include "engine/files/expr/sql_hooks.h"
#include "engine/files/string_warnings.h"

namespace engine {

// Parses an expression by recursive descent, one method per binding strength: Expression calls
// AndTerm, then come NotTerm, Comparison, Additive, Multiplicative, Unary and at last Primary.
// Each reads its operands from a tighter level and stops on the first token it cannot use, so a OR
// b AND c becomes a OR (b AND c). The loops fold leftwards: a - b - c becomes (a - b) - c.
// Comparison passes LIKE, BETWEEN, IN and IS on to ExtendedPredicate, which leaves lists and
// sub-selects to InPredicate. Flags travel down unchanged, and finished trees come back up by
// move.
TExpressionParser::TParsed TExpressionParser::Expression(TParseFlags flags) {
  TParsed left = AndTerm(flags);
  while (TokenIsKeyword("OR")) {
    std::string text = GetTokenText();
    NextToken();
    TParsed right = AndTerm(flags);
    left = Binary(std::move(left), opOr, std::move(text), std::move(right), dtBoolean);
  }
  return left;
}

TExpressionParser::TParsed TExpressionParser::AndTerm(TParseFlags flags) {
  TParsed left = NotTerm(flags);
  while (TokenIsKeyword("AND")) {
    std::string text = GetTokenText();
    NextToken();
    TParsed right = NotTerm(flags);
    left = Binary(std::move(left), opAnd, std::move(text), std::move(right), dtBoolean);
  }
  return left;
}

// NOT binds looser than a comparison and tighter than AND: NOT a = b AND c becomes (NOT (a = b))
// AND c. Only a leading NOT is handled here; the one in x NOT LIKE y is met by Comparison after
// its left operand.
TExpressionParser::TParsed TExpressionParser::NotTerm(TParseFlags flags) {
  if (!TokenIsKeyword("NOT")) return Comparison(flags);
  TParsed parsed = NewNode(ekUnaryOperator, opNot, GetTokenText());
  parsed.node->DataType = dtBoolean;
  NextToken();
  AttachLeft(parsed, Comparison(flags));
  return parsed;
}

// The comparison and predicate texts built with "+" trip the compiler's
// false -Wrestrict (string_warnings.h).
GARVENTO_STRING_RESTRICT_OFF
TExpressionParser::TParsed TExpressionParser::Comparison(TParseFlags flags) {
  // At most one comparison is read, with no loop, so in a = b = c the second = is left for the
  // caller.
  TParsed left = Additive(flags);
  std::uint8_t op = opNone;
  std::string text;
  if (TokenIs('=')) {
    op = opEqual;
    text = "=";
    NextToken();
  } else if (TokenIs('<')) {
    // Two-character operators arrive as two tokens, so the next one must be seen before the
    // operator is known. If it is neither > nor =, it already begins the right operand and must
    // not be skipped.
    NextToken();
    if (TokenIs('>')) {
      op = opNotEqual;
      text = "< >";
      NextToken();
    } else if (TokenIs('=')) {
      op = opLessOrEqual;
      text = "< =";
      NextToken();
    } else {
      op = opLess;
      text = "<";
    }
  } else if (TokenIs('>')) {
    NextToken();
    if (TokenIs('=')) {
      op = opGreaterOrEqual;
      text = "> =";
      NextToken();
    } else {
      op = opGreater;
      text = ">";
    }
  } else if (TokenIsKeyword("NOT") || TokenIsKeyword("LIKE") || TokenIsKeyword("BETWEEN") ||
             TokenIsKeyword("IN") || TokenIsKeyword("IS")) {
    return ExtendedPredicate(flags, std::move(left));
  } else {
    return left;
  }
  TParsed right = Additive(flags);
  return Binary(std::move(left), op, std::move(text), std::move(right), dtBoolean);
}

// Entered on IS, NOT, LIKE, BETWEEN or IN with the left operand already parsed. IS builds an
// ordinary comparison; the others make a predicate node with that operand as argument 0.
TExpressionParser::TParsed TExpressionParser::ExtendedPredicate(TParseFlags flags, TParsed left) {
  if ((flags & pfExtendedPredicates) == 0) {
    RaiseParseError("Extended predicate operators (LIKE, BETWEEN, IN, IS NULL) are not allowed in " +
                    ErrorWhere());
  }
  if (TokenIsKeyword("IS")) {
    std::string text = GetTokenText();
    NextToken();
    std::uint8_t op = opEqual;
    if (TokenIsKeyword("NOT")) {
      text += " " + GetTokenText();
      op = opNotEqual;
      NextToken();
    }
    if (!TokenIsKeyword("NULL")) {
      RaiseParseError("Unknown or unexpected symbol " + QuotedToken() + " found in " + ErrorWhere());
    }
    text += " " + GetTokenText();
    NextToken();
    // IS NULL becomes opEqual and IS NOT NULL opNotEqual against a NULL constant, so apart from
    // the operator's text x IS NULL gives the same tree as x = NULL.
    TParsed null_constant = NewNode(ekConstant, opNone, "NULL");
    null_constant.node->IsNull = 1;
    return Binary(std::move(left), op, std::move(text), std::move(null_constant), dtBoolean);
  }

  bool negated = false;
  std::string text;
  if (TokenIsKeyword("NOT")) {
    negated = true;
    text = GetTokenText() + " ";
    NextToken();
    if (!TokenIsKeyword("LIKE") && !TokenIsKeyword("BETWEEN") && !TokenIsKeyword("IN")) {
      RaiseParseError("Unknown or unexpected symbol " + QuotedToken() + " in " + ErrorWhere());
    }
  }
  text += GetTokenText();

  if (TokenIsKeyword("LIKE")) {
    NextToken();
    TParsed parsed = NewNode(ekPredicate, negated ? opNotLike : opLike, std::move(text));
    parsed.node->DataType = dtBoolean;
    AttachArgument(parsed, std::move(left));
    AttachArgument(parsed, Additive(flags));
    return parsed;
  }
  if (TokenIsKeyword("BETWEEN")) {
    NextToken();
    TParsed parsed = NewNode(ekPredicate, negated ? opNotBetween : opBetween, std::move(text));
    parsed.node->DataType = dtBoolean;
    AttachArgument(parsed, std::move(left));
    AttachArgument(parsed, Additive(flags));
    // The bounds are read by Additive, which stops at AND; Expression would swallow it. x BETWEEN
    // 1 AND 5 AND y thus gives a predicate with the arguments x, 1 and 5, and the second AND goes
    // to AndTerm.
    ExpectKeyword("AND", negated ? "Expected AND operator in NOT BETWEEN operator, instead found '"
                                 : "Expected AND operator in BETWEEN operator, instead found '");
    AttachArgument(parsed, Additive(flags));
    return parsed;
  }
  NextToken();  // IN
  return InPredicate(flags, std::move(left), negated, std::move(text));
}
GARVENTO_STRING_RESTRICT_ON

TExpressionParser::TParsed TExpressionParser::InPredicate(TParseFlags flags, TParsed left, bool negated,
                                                          std::string text) {
  // Entered just after IN. A list needs at least one element, as Primary refuses the closing
  // parenthesis of IN (). x IN (1, 2) gives the arguments x, 1 and 2.
  Expect('(', negated ? "Expected left parentheses for NOT IN operator, instead found '"
                      : "Expected left parentheses for IN operator, instead found '");
  if (TokenIsKeyword("SELECT")) {
    if ((flags & pfSubSelects) == 0 || statement_ == nullptr) {
      RaiseParseError("Sub-select queries are not allowed in " + ErrorWhere());
    }
    return SubSelectPredicate(std::move(left), negated, std::move(text));
  }
  TParsed parsed = NewNode(ekPredicate, negated ? opNotIn : opIn, std::move(text));
  parsed.node->DataType = dtBoolean;
  AttachArgument(parsed, std::move(left));
  AttachArgument(parsed, Additive(flags));
  while (TokenIs(',')) {
    NextToken();
    AttachArgument(parsed, Additive(flags));
  }
  Expect(')', negated ? "Expected right parentheses after NOT IN operator, instead found '"
                      : "Expected right parentheses after IN operator, instead found '");
  return parsed;
}

// Entered on SELECT with a non-null statement_, which InPredicate has tested. The new query is
// handed over to the statement and the ekSubSelect node keeps only a plain pointer to it, so the
// node must not be used after the statement has released the query.
TExpressionParser::TParsed TExpressionParser::SubSelectPredicate(TParsed left, bool negated,
                                                                 std::string text) {
  TParsed parsed = NewNode(ekPredicate, negated ? opNotInSelect : opInSelect, std::move(text));
  parsed.node->DataType = dtBoolean;
  AttachArgument(parsed, std::move(left));
  TParsed sub_select = NewNode(ekSubSelect, opNone, GetTokenText());
  std::unique_ptr<TDataQuery> created = statement_->CreateQuery();
  created->SetSubSelect(1);
  TDataQuery& query = statement_->AddQuery(std::move(created));
  sub_select.node->SubQuery = &query;
  AttachArgument(parsed, std::move(sub_select));
  // The statement parses the SELECT with this very parser and stops on the
  // closing parenthesis.
  query.ParseStatement(true, 0, nullptr);
  Expect(')', negated ? "Expected right parentheses for NOT IN operator, instead found '"
                      : "Expected right parentheses for IN operator, instead found '");
  return parsed;
}

TExpressionParser::TParsed TExpressionParser::Additive(TParseFlags flags) {
  TParsed left = Multiplicative(flags);
  for (;;) {
    std::uint8_t op;
    std::string text;
    if (TokenIs('+')) {
      op = opAdd;
      text = "+";
    } else if (TokenIs('-')) {
      op = opSubtract;
      text = "-";
    } else if (TokenIs('|')) {
      // Bars come one per token: the first is skipped here, the second by the common NextToken
      // below. Concatenation shares opAdd with +, and only the node's text tells them apart.
      NextToken();
      if (!TokenIs('|')) {
        RaiseFound(
            "Second concatenation symbol '|' expected after first concatentation symbol, instead found '");
      }
      op = opAdd;
      text = "||";
    } else {
      return left;
    }
    NextToken();
    // The result takes the left operand's type. It is read ahead of the Binary call because left
    // is moved in that argument list, where the order of evaluation is not fixed.
    const std::uint8_t data_type = left.node->DataType;
    TParsed right = Multiplicative(flags);
    left = Binary(std::move(left), op, std::move(text), std::move(right), data_type);
  }
}

TExpressionParser::TParsed TExpressionParser::Multiplicative(TParseFlags flags) {
  TParsed left = Unary(flags);
  for (;;) {
    std::uint8_t op;
    if (TokenIs('*')) {
      op = opMultiply;
    } else if (TokenIs('/')) {
      op = opDivide;
    } else {
      return left;
    }
    std::string text = GetTokenText();
    NextToken();
    const std::uint8_t data_type = left.node->DataType;
    TParsed right = Unary(flags);
    left = Binary(std::move(left), op, std::move(text), std::move(right), data_type);
  }
}

// At most one sign is read, since the operand is a Primary: -(-5) parses, but a second sign
// directly after the first is an error. The sign binds tighter than *, so -a * b is (-a) * b.
TExpressionParser::TParsed TExpressionParser::Unary(TParseFlags flags) {
  if (!TokenIs('+') && !TokenIs('-')) return Primary(flags);
  TParsed parsed = NewNode(ekUnaryOperator, TokenIs('-') ? opNegate : opPositive, GetTokenText());
  NextToken();
  TParsed operand = Primary(flags);
  parsed.node->DataType = operand.node->DataType;
  AttachLeft(parsed, std::move(operand));
  return parsed;
}

}  // namespace engine
