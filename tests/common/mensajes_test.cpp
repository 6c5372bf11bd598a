/*
 * Checks message and question dialogs with a simulated user in place of a real one. A
 * TRespuestasSimuladas object answers the dialogs raised while it is the innermost one alive and
 * records them, so it has to exist before the first call that would show a dialog. The tests then
 * compare the returned values with the answers given, and the recorded titles, texts, buttons and
 * defaults with what the user should have seen. Texts that are only built, not shown, are compared
 * directly.
 */
#include "common/mensajes.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

TEST(Mensajes, QuestionIsTrueOnlyForTheFirstButton) {
  struct Case { BotonesPregunta set; int answer; bool want; };
  // Answers are button indexes counted from 0, so index 0 means true whatever the button set. The
  // values -1 and 5 match no button and must read as a refusal, even when Aceptar is the sole
  // choice.
  const Case cases[] = {
      {BotonesPregunta::SiNo, 0, true},           {BotonesPregunta::SiNo, 1, false},
      {BotonesPregunta::AceptarCancelar, 0, true}, {BotonesPregunta::AceptarCancelar, 1, false},
      {BotonesPregunta::Aceptar, 0, true},         {BotonesPregunta::SiNo, -1, false},
      {BotonesPregunta::Aceptar, 5, false}};
  for (const Case& c : cases) {
    // A new responder per case keeps the answers apart; it reads c by reference, which holds
    // because both end with the same iteration.
    TRespuestasSimuladas r([&](const TDialogoMostrado&) { return c.answer; });
    EXPECT_EQ(MostrarPregunta("T", "¿Seguro?", true, c.set, TipoMensaje::Confirmacion), c.want)
        << static_cast<int>(c.set) << " answer " << c.answer;
  }
}

TEST(Mensajes, DialogsShowSpanishButtonsTitlesAndDefault) {
  TRespuestasSimuladas r;  // chooses the default button
  // With two buttons, true as third argument makes the second one the default, so the simulated
  // user picks index 1 and the result is false. The next call passes false, the default is index 0
  // and the result is true.
  EXPECT_FALSE(MostrarPregunta("", "p", true, BotonesPregunta::SiNo, TipoMensaje::Confirmacion));
  EXPECT_TRUE(MostrarPregunta("Atención", "p", false, BotonesPregunta::AceptarCancelar, TipoMensaje::Atencion));
  EXPECT_TRUE(MostrarPregunta("", "p", true, BotonesPregunta::Aceptar, TipoMensaje::Informacion));
  MostrarMensaje("", QStringLiteral("camión"), TipoMensaje::Error);
  const auto& m = r.Mostrados();
  // Fatal on purpose: the lines below index up to m[3], which would be out of range if a dialog
  // had not been recorded.
  ASSERT_EQ(m.size(), 4u);
  // An empty title is replaced by the one belonging to the message type, while a title given by
  // the caller is kept.
  EXPECT_EQ(m[0].titulo, QStringLiteral("Confirmación"));
  EXPECT_EQ(m[0].botones, (QStringList{QStringLiteral("Sí"), "No"}));
  EXPECT_EQ(m[0].botonDefecto, 1);
  EXPECT_EQ(m[1].titulo, QStringLiteral("Atención"));
  EXPECT_EQ(m[1].botones, (QStringList{"Aceptar", "Cancelar"}));
  EXPECT_EQ(m[1].botonDefecto, 0);
  EXPECT_EQ(m[2].botones, QStringList{"Aceptar"});
  EXPECT_EQ(m[2].botonDefecto, 0);  // a single button is always the default
  EXPECT_EQ(m[3].titulo, "Error");
  EXPECT_EQ(m[3].texto, QStringLiteral("camión"));
  EXPECT_EQ(m[3].botones, QStringList{"Aceptar"});
  EXPECT_EQ(TituloTipo(TipoMensaje::Informacion), QStringLiteral("Información"));
}

TEST(Mensajes, QueuedAnswersAreUsedInOrderAndScopesNest) {
  TRespuestasSimuladas outer([](const TDialogoMostrado&) { return 0; });
  {
    TRespuestasSimuladas inner;
    // Two answers are queued for three questions: "a" takes 1 and is refused, "b" takes 0 and is
    // accepted although its default is No, and "c" finds the queue empty and falls back to its
    // default.
    inner.EnCola({1, 0});
    EXPECT_FALSE(MostrarPregunta("", "a", false, BotonesPregunta::SiNo, TipoMensaje::Confirmacion));
    EXPECT_TRUE(MostrarPregunta("", "b", true, BotonesPregunta::SiNo, TipoMensaje::Confirmacion));
    EXPECT_FALSE(MostrarPregunta("", "c", true, BotonesPregunta::SiNo, TipoMensaje::Confirmacion));  // default No
    EXPECT_EQ(inner.Mostrados().size(), 3u);
  }
  // The inner responder is gone, so the outer one answers again with 0. Its count of 1 shows that
  // the three inner questions were not recorded here.
  EXPECT_TRUE(MostrarPregunta("", "d", true, BotonesPregunta::SiNo, TipoMensaje::Confirmacion));
  EXPECT_EQ(outer.Mostrados().size(), 1u);
}

TEST(Mensajes, FixedTexts) {
  EXPECT_EQ(MensajeSinDerechos(QStringLiteral("Begoña")),
            QStringLiteral("Operación no permitida a Begoña\nNo tiene suficientes derechos, Pongase en contacto con "
                           "su Administrador"));
  EXPECT_EQ(MensajePasaHistoMultas(),
            QStringLiteral("Se dispone a pasar los datos de MULTAS al Histórico, una vez efectuada la operación "
                           "sólo se podrá consultar pero no Modificar\n\n¿Desea continuar?"));
  // Deriving the expected text from the other message ties the two together: they may differ in
  // this one word only, so an edit to one wording must be made in both.
  QString km = MensajePasaHistoMultas();
  km.replace("MULTAS", "KILOMETROS");
  EXPECT_EQ(MensajePasaHistoKm(), km);
  EXPECT_EQ(MensajePasaHistoPedidos().count('\n'), 2);
  EXPECT_TRUE(MensajePasaHistoPedidos().endsWith(QStringLiteral("imprimir.\n¿Desea continuar?")));
  EXPECT_TRUE(MensajePasaHistoRuedas().contains(QStringLiteral("no Editar o Modificar\n¿Desea")));
  EXPECT_TRUE(MensajeImportarExcelCombus().endsWith(QStringLiteral("reparar,\n\n¿Desea continuar?")));
}

TEST(Mensajes, HayRegistrosWarnsOnlyWhenEmpty) {
  TRespuestasSimuladas r;
  EXPECT_TRUE(HayRegistros(3));
  EXPECT_TRUE(r.Mostrados().empty());
  EXPECT_FALSE(HayRegistros(0));
  ASSERT_EQ(r.Mostrados().size(), 1u);
  EXPECT_EQ(r.Mostrados()[0].texto, "No hay registros disponibles en esta base de datos");
}

}  // namespace

namespace {

TEST(Mensajes, StandardQuestionsAskWithNoAsDefault) {
  TRespuestasSimuladas r;
  // The answers serve the three calls in order: accept, refuse, accept. The recorded default
  // button stays at 1 whatever answer was queued.
  r.EnCola({0, 1, 0});
  EXPECT_TRUE(ConfirmarCancelacion());
  EXPECT_FALSE(ConfirmarBorrado());
  EXPECT_TRUE(ConfirmarBorrado(QStringLiteral("mecanico")));
  ASSERT_EQ(r.Mostrados().size(), 3u);
  EXPECT_EQ(r.Mostrados()[0].titulo, "Cancelar modificaciones");
  EXPECT_EQ(r.Mostrados()[0].texto, QStringLiteral("¿Desea CANCELAR las modificaciones efectuadas en este registro?"));
  EXPECT_EQ(r.Mostrados()[0].botonDefecto, 1);
  EXPECT_EQ(r.Mostrados()[1].titulo, "Eliminar registro");
  EXPECT_EQ(r.Mostrados()[1].texto, QStringLiteral("¿Desea ELIMINAR este registro?"));
  EXPECT_EQ(r.Mostrados()[2].texto, QStringLiteral("¿Desea ELIMINAR este registro?\n\n\"mecanico\""));
}

}  // namespace
