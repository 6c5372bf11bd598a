/*
 * Checks the line edits prepared for dates and numbers, and the button that fills a date edit from
 * a calendar. Text readers and formatters are tested on their own with tables, and the edits are
 * driven with real key and focus events inside a shown window. Leaving an edit runs its
 * validation: a wrong value gives one error message and takes the focus back, a right one lets it
 * go. The simulated answers and the simulated calendar have to be in place before the event that
 * would open a dialog.
 */
#include "common/controles_fecha.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "common/mensajes.h"

using namespace common;

namespace {

// Sends one key press/release carrying its text, as a keyboard would.
void Teclear(QWidget* w, const QString& teclas) {
  for (QChar c : teclas) {
    // Qt key codes for letters and common punctuation equal the upper-case character code, and the
    // digits run on from Key_0, so '7' becomes Key_0 + 7.
    const int codigo = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
    // The character travels as the event's text, which is what a line edit inserts; the key code
    // alone would type nothing.
    QKeyEvent pulsa(QEvent::KeyPress, codigo, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &pulsa);
    QKeyEvent suelta(QEvent::KeyRelease, codigo, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &suelta);
  }
}

// A window with the edit under test and a second edit to move the focus to.
struct Ventana {
  // Declared before the edits because their initialisers take its address as parent. It owns them,
  // so they are freed with it.
  QWidget w;
  QLineEdit* edit = new QLineEdit(&w);
  QLineEdit* otro = new QLineEdit(&w);

  Ventana() {
    auto* capa = new QVBoxLayout(&w);
    capa->addWidget(edit);
    capa->addWidget(otro);
    w.show();
    w.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the focus checks would
    // mean nothing before this.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  void Entrar() {
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Entering with Tab selects the whole text. Placing the cursor drops that selection, so typing
    // starts at the first position.
    edit->setCursorPosition(0);
  }
  // Tabs away and lets a refusal bring the focus back.
  void Salir() {
    otro->setFocus(Qt::TabFocusReason);
    // Changes of focus may queue further events, so several turns are given before a test looks at
    // who ended up with the focus.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

// ---- Dates -----------------------------------------------------------------

TEST(ControlesFecha, ReadsOnlyCompleteRealDatesDayFirst) {
  // An invalid QDate in a row means that the text must be refused.
  struct Case { const char* texto; QDate fecha; };
  const Case cases[] = {
      {"01/02/2024", QDate(2024, 2, 1)}, {"29/02/2024", QDate(2024, 2, 29)}, {"31/12/1999", QDate(1999, 12, 31)},
      {"29/02/2023", QDate()},           {"31/04/2024", QDate()},            {"00/01/2024", QDate()},
      {"01/13/2024", QDate()},           {"1/2/2024", QDate()},              {"12/__/2024", QDate()},
      {"  /  /    ", QDate()},           {"", QDate()},                      {"01/02/0000", QDate()},
  };
  for (const Case& c : cases) {
    const auto leida = LeerTextoFecha(QString::fromLatin1(c.texto));
    // Refused are days or months out of range, 29 February in a common year, figures without their
    // leading zero, half-filled masks and the year 0000.
    EXPECT_EQ(leida.has_value(), c.fecha.isValid()) << c.texto;
    if (leida) {
      EXPECT_EQ(*leida, c.fecha) << c.texto;
      // Formatting the date read must give back the same text, leading zeros included.
      EXPECT_EQ(TextoFecha(*leida), QString::fromLatin1(c.texto)) << "round trip";
    }
  }
  EXPECT_EQ(TextoFecha(QDate()), QString());
}

TEST(ControlesFecha, DateEditRefusesWrongDatesAndKeepsTheFocus) {
  // Only digits are typed; the slashes and the underscores for unfilled places in the messages
  // come from the edit's mask.
  struct Case { const char* teclas; bool opcional; QString mensaje; };
  // Being optional excuses only a blank edit: "12" is refused although its row is optional, and so
  // is 99/99/9999.
  const Case cases[] = {
      {"31022024", false, QStringLiteral("La fecha \"31/02/2024\" no es correcta")},
      {"12", true, QStringLiteral("La fecha \"12/__/____\" no es correcta")},
      {"", false, QStringLiteral("No se puede dejar esta fecha en blanco")},
      {"99999999", true, QStringLiteral("La fecha \"99/99/9999\" no es correcta")},
  };
  for (const Case& c : cases) {
    Ventana v;
    PrepararEditFecha(v.edit, c.opcional);
    TRespuestasSimuladas respuestas;
    v.Entrar();
    Teclear(v.edit, QString::fromLatin1(c.teclas));
    v.Salir();
    // Exactly one message: bringing the focus back must not set off the validation again.
    ASSERT_EQ(respuestas.Mostrados().size(), 1u) << c.teclas;
    EXPECT_EQ(respuestas.Mostrados()[0].texto, c.mensaje);
    EXPECT_EQ(respuestas.Mostrados()[0].tipo, TipoMensaje::Error);
    EXPECT_TRUE(v.edit->hasFocus()) << c.teclas;
    EXPECT_FALSE(FechaDeEdit(v.edit).isValid());

    // Corrected, the edit lets the focus go.
    v.edit->selectAll();
    // Drops the selection just made, so the new digits go in place by place over the old ones
    // under the mask.
    v.edit->setCursorPosition(0);
    Teclear(v.edit, QStringLiteral("07032025"));
    v.Salir();
    // The count still stands at the one message from before, so the corrected date raised none.
    EXPECT_EQ(respuestas.Mostrados().size(), 1u) << c.teclas;
    EXPECT_TRUE(v.otro->hasFocus()) << c.teclas;
    EXPECT_EQ(v.edit->displayText(), QStringLiteral("07/03/2025"));
    EXPECT_EQ(FechaDeEdit(v.edit), QDate(2025, 3, 7));
  }
}

TEST(ControlesFecha, OptionalDateMayStayBlank) {
  for (bool opcional : {true, false}) {
    Ventana v;
    PrepararEditFecha(v.edit, opcional);
    TRespuestasSimuladas respuestas;
    v.Entrar();
    v.Salir();
    // Both checks turn on the same flag: an optional blank gives no message and lets the focus go,
    // a required one does the opposite.
    EXPECT_EQ(respuestas.Mostrados().empty(), opcional);
    EXPECT_EQ(v.otro->hasFocus(), opcional);
    EXPECT_FALSE(FechaDeEdit(v.edit).isValid());
  }
}

TEST(ControlesFecha, PreparingKeepsADateAlreadyShownAndWritesDayFirst) {
  QLineEdit edit;
  edit.setText(QStringLiteral("05/11/2021"));
  // The date was set as plain text before the edit was prepared; putting the mask on must not lose
  // it.
  PrepararEditFecha(&edit, false);
  EXPECT_EQ(FechaDeEdit(&edit), QDate(2021, 11, 5));
  QSignalSpy cambios(&edit, &QLineEdit::textChanged);
  PonerFechaEnEdit(&edit, QDate(2030, 1, 9));
  EXPECT_EQ(edit.displayText(), QStringLiteral("09/01/2030"));
  // At least one signal, since how many the masked edit sends for one date is not part of what is
  // promised.
  EXPECT_GE(cambios.count(), 1);
  PonerFechaEnEdit(&edit, QDate());
  EXPECT_FALSE(FechaDeEdit(&edit).isValid());
  TRespuestasSimuladas respuestas;
  // Called directly, so the rule for required dates is checked without a window or a change of
  // focus.
  EXPECT_FALSE(ValidarEditFecha(&edit));  // required and now blank
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, MensajeFechaEnBlanco());
}

// ---- Numbers ---------------------------------------------------------------

TEST(ControlesFecha, AmountsUseSpanishSeparators) {
  // Points group the thousands and the comma marks the decimals. The rows also fix the rounding:
  // 12.3456 to three places is 12,346, and -0.001 to two places is 0,00 without a minus sign.
  struct Case { double valor; int decimales; const char* texto; };
  const Case cases[] = {
      {0, 2, "0,00"},           {0.5, 2, "0,50"},          {100, 2, "100,00"},
      {1234.5, 2, "1.234,50"},  {123456, 2, "123.456,00"}, {-1234567.891, 2, "-1.234.567,89"},
      {1e6, 2, "1.000.000,00"}, {-0.001, 2, "0,00"},       {1234.4, 0, "1.234"},
      {-999.24, 1, "-999,2"},   {12.3456, 3, "12,346"},    {1e15, 0, "1.000.000.000.000.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatearNumero(c.valor, c.decimales), QString::fromLatin1(c.texto)) << c.valor;
    // Amounts are numbers with two decimals, so those rows must come out the same from both
    // functions.
    if (c.decimales == 2) {
      EXPECT_EQ(FormatearImporte(c.valor), QString::fromLatin1(c.texto));
    }
  }
  for (double v : {0.0, 3.14, -2500.75, 98765432.1, -0.5}) {
    // Reads back what was formatted, so the reader has to accept the thousands points: -2500.75
    // travels as "-2.500,75".
    const auto leido = LeerTextoNumero(FormatearImporte(v), true, true);
    ASSERT_TRUE(leido.has_value()) << v;
    // The value read is compared with the original rounded to cents, with a small tolerance
    // because decimal fractions are not exact in a double.
    EXPECT_NEAR(*leido, std::round(v * 100) / 100, 1e-9) << v;
  }
}

TEST(ControlesFecha, ReadsNumbersByTheEditsRules) {
  // An empty valor means that the text must be refused, which is different from reading it as 0.
  struct Case { const char* texto; bool decimales; bool signo; std::optional<double> valor; };
  // A point counts only as a thousands mark before a group of three digits, so "1.234,50" is read
  // but "1.23,5" and "1.5" are not. Without decimals the value must fit a signed 32-bit integer:
  // 2147483647 passes and 2147483648 does not.
  const Case cases[] = {
      {"1234,5", true, false, 1234.5},   {"1.234,50", true, false, 1234.5}, {"1.23,5", true, false, {}},
      {",5", true, false, 0.5},          {"1,", true, false, 1.0},          {" 7 ", false, false, 7.0},
      {"-5", true, false, {}},           {"-5", true, true, -5.0},          {"-,25", true, true, -0.25},
      {"12,5", false, true, {}},         {"12a", true, true, {}},           {"", true, true, {}},
      {"-", true, true, {}},             {",", true, true, {}},             {"1.5", true, true, {}},
      {"2147483647", false, false, 2147483647.0}, {"2147483648", false, false, {}},
      {"-2147483648", false, true, -2147483648.0}, {"1e5", true, true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeerTextoNumero(QString::fromLatin1(c.texto), c.decimales, c.signo), c.valor)
        << c.texto << " dec " << c.decimales << " signo " << c.signo;
  }
}

TEST(ControlesFecha, NumberEditFiltersKeys) {
  struct Case { bool decimales; bool signo; const char* teclas; const char* texto; };
  // A typed point turns into the decimal comma, so "-12.5" shows as "-12,5". A second comma is
  // dropped, as is a minus that is not at the front: "1,2,3" leaves "1,23" and "12-3" leaves
  // "123". Where decimals are not allowed the separator vanishes and the digits join up, so "-3,5"
  // becomes "-35".
  const Case cases[] = {
      {true, true, "-12.5", "-12,5"},   {true, true, "1,2,3", "1,23"},  {true, true, "12-3", "123"},
      {true, true, "--4", "-4"},        {true, false, "-7,5", "7,5"},   {false, true, "-3,5", "-35"},
      {false, false, "4a b.5", "45"},   {true, true, "x", ""},          {false, false, "007", "007"},
  };
  for (const Case& c : cases) {
    QLineEdit edit;
    PrepararEditNumero(&edit, c.decimales, c.signo);
    Teclear(&edit, QString::fromLatin1(c.teclas));
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.texto)) << c.teclas;
  }
  // A sign cannot be put in front of digits already there when not allowed,
  // nor be typed twice when it is.
  QLineEdit edit;
  PrepararEditNumero(&edit, true, true);
  Teclear(&edit, QStringLiteral("25"));
  edit.setCursorPosition(0);
  Teclear(&edit, QStringLiteral("-"));
  edit.setCursorPosition(0);
  // The cursor now stands before the sign. The second minus is dropped, and so is the 9, because a
  // digit there would push the sign into the middle of the number.
  Teclear(&edit, QStringLiteral("-9"));
  EXPECT_EQ(edit.text(), QStringLiteral("-25"));
  EXPECT_EQ(NumeroDeEdit(&edit), -25.0);
}

TEST(ControlesFecha, NumberEditRefusesPastedTextAndKeepsTheFocus) {
  struct Case { bool decimales; QString pegado; QString mensaje; };
  const Case cases[] = {
      {true, QStringLiteral("12a"), QStringLiteral("\"12a\" no es un valor real válido")},
      {false, QStringLiteral("1,5"), QStringLiteral("\"1,5\" no es un valor entero válido")},
      {true, QStringLiteral("camión"), QStringLiteral("\"camión\" no es un valor real válido")},
      {false, QStringLiteral("99999999999"), QStringLiteral("\"99999999999\" no es un valor entero válido")},
  };
  for (const Case& c : cases) {
    Ventana v;
    PrepararEditNumero(v.edit, c.decimales, false);
    TRespuestasSimuladas respuestas;
    v.Entrar();
    // Setting the text bypasses the key filter as a paste would, which leaves the check on leaving
    // as the one that has to refuse it.
    v.edit->setText(c.pegado);
    v.Salir();
    ASSERT_EQ(respuestas.Mostrados().size(), 1u) << c.pegado.toStdString();
    EXPECT_EQ(respuestas.Mostrados()[0].texto, c.mensaje);
    EXPECT_TRUE(v.edit->hasFocus());
    EXPECT_EQ(v.edit->text(), c.pegado) << "the text is kept for the user to mend";

    v.edit->setText(QStringLiteral("42"));
    v.Salir();
    // Still the one message from before: 42 passes without another.
    EXPECT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_TRUE(v.otro->hasFocus());
    EXPECT_EQ(NumeroDeEdit(v.edit), 42.0);
  }
  Ventana vacia;  // an empty number edit is accepted
  PrepararEditNumero(vacia.edit, true, true);
  TRespuestasSimuladas respuestas;
  vacia.Entrar();
  vacia.Salir();
  EXPECT_TRUE(respuestas.Mostrados().empty());
  // Blank reads as no value and not as 0, so callers can tell them apart.
  EXPECT_FALSE(NumeroDeEdit(vacia.edit).has_value());
}

// ---- Date button -------------------------------------------------------------

TEST(ControlesFecha, DateButtonFollowsItsEditState) {
  QWidget w;
  auto* edit = new QLineEdit(&w);
  auto* boton = new tBotonFecha(&w);
  EXPECT_FALSE(boton->isEnabled()) << "no edit bound";
  EXPECT_EQ(boton->toolTip(), QStringLiteral("Seleccionar una fecha"));
  EXPECT_EQ(boton->focusPolicy(), Qt::NoFocus);
  boton->SetEditComp(edit);
  EXPECT_EQ(boton->EditComp(), edit);
  EXPECT_TRUE(boton->isEnabled());
  // Nobody tells the button here: it has to notice by itself that its edit became read-only or
  // disabled.
  edit->setReadOnly(true);
  EXPECT_FALSE(boton->isEnabled());
  edit->setReadOnly(false);
  EXPECT_TRUE(boton->isEnabled());
  edit->setEnabled(false);
  EXPECT_FALSE(boton->isEnabled());
  edit->setEnabled(true);
  EXPECT_TRUE(boton->isEnabled());
  bool editando = false;
  // Read at once on being set, so the button goes off straight away while editando is false.
  boton->SetEnEdicion([&] { return editando; });
  EXPECT_FALSE(boton->isEnabled());
  editando = true;
  // A change in the captured variable raises no event, so the button has to be told to look again.
  boton->ActualizarEstado();
  EXPECT_TRUE(boton->isEnabled());
  delete edit;  // an edit freed first leaves the button harmless
  boton->ActualizarEstado();
  EXPECT_FALSE(boton->isEnabled());
  // The click must neither open the calendar nor touch the freed edit.
  boton->click();
}

TEST(ControlesFecha, DateButtonPicksIntoTheEdit) {
  Ventana v;
  PrepararEditFecha(v.edit, true);
  auto* boton = new tBotonFecha(&v.w);
  boton->SetEditComp(v.edit);
  QSignalSpy cambios(v.edit, &QLineEdit::textChanged);

  std::vector<QDate> abiertoEn;
  // The calendar lambda captures this by reference, so changing it between clicks changes the next
  // answer; an empty value stands for cancel.
  std::optional<QDate> respuesta = QDate(2025, 3, 7);
  TCalendarioSimulado calendario([&](const QString& titulo, const QDate& inicial) {
    EXPECT_EQ(titulo, QStringLiteral("Seleccionar una fecha"));
    abiertoEn.push_back(inicial);
    return respuesta;
  });

  boton->click();  // blank edit: opens at today
  ASSERT_EQ(abiertoEn.size(), 1u);
  EXPECT_EQ(abiertoEn[0], QDate::currentDate());
  EXPECT_EQ(v.edit->displayText(), QStringLiteral("07/03/2025"));
  // Picking a date must reach textChanged listeners once, not once for blanking and again for
  // filling.
  EXPECT_EQ(cambios.count(), 1);
  // The button itself takes no focus, so it has to hand it to the edit.
  EXPECT_TRUE(v.edit->hasFocus());

  respuesta.reset();  // cancelled: opens at the edit's date, changes nothing
  boton->click();
  ASSERT_EQ(abiertoEn.size(), 2u);
  EXPECT_EQ(abiertoEn[1], QDate(2025, 3, 7));
  EXPECT_EQ(v.edit->displayText(), QStringLiteral("07/03/2025"));
  EXPECT_EQ(cambios.count(), 1);

  v.edit->setReadOnly(true);  // a read-only edit gets no date
  respuesta = QDate(2026, 1, 1);
  boton->click();
  // The count of openings has not moved: the calendar was not even shown, so the new answer was
  // not asked for.
  EXPECT_EQ(abiertoEn.size(), 2u);
  EXPECT_EQ(FechaDeEdit(v.edit), QDate(2025, 3, 7));
}

}  // namespace
