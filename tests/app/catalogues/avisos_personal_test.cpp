// The driver-document notice screens: the renewal rule, rights, sorting,
// the notices check on close and the licence action's filter.
#include <gtest/gtest.h>

#include "app/catalogues/avisos_personal.h"
#include "tests/app/catalogues/catalogos_fixture.h"

namespace catalogos::testing {
namespace {

using common::TRespuestasSimuladas;
using D = TDocumentoPersonal;

// These documents drive the sorting and close test further down, so a document missing from this
// list is not covered there.
const D kDocumentos[] = {D::PermisoConducir, D::TarjetaTacografo, D::DescargaTarjeta, D::PuntosCarne,
                         D::Cap,             D::Contrato,         D::Adr};

// Each test pairs a notice table with the personnel table Conductores: COD_CONDUCTOR in the notice
// row holds the person's CODIGO, and a renewal is checked on both sides.
class AvisosPersonalTest : public CatalogoTest {
 protected:
  // Renews the current notice row with a date and a validity.
  void Renovar(TListaAvisos& lista, const QDate& fecha, int validez) {
    // The expectations sit inside the callback, which does not run when the list refuses to open
    // the renewal. Callers therefore have to check the tables afterwards as well.
    lista.Renovar([&](TRenovacionAviso& e) {
      EXPECT_TRUE(e.FijarFecha(fecha.toString("dd/MM/yyyy")));
      EXPECT_TRUE(e.FijarValidez(QString::number(validez)));
      EXPECT_TRUE(e.AceptarHabilitado());
      EXPECT_TRUE(e.Aceptar());
    });
  }
};

// Ten years are expected as 3652 days and five years, in the next test, as 1826. Both fit years of
// 365.25 days cut to whole days (3652.5 and 1826.25), not a calendar date ten years on.
TEST_F(AvisosPersonalTest, RenewingALicenceBeyondTheMarginDeletesTheNotice) {
  estado().Config.Dias_Per_Con = 30;
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"CADUCA_PER_CON", Dia(2026, 3, 20)}});
  Insertar("CaducaPerCon", {{"COD_CONDUCTOR", persona}, {"CONDUCTOR", "ANA"}, {"ACTIVO", true}});
  engine::TEngineTable& t = Tabla("CaducaPerCon");
  TListaAvisos lista(ctx(), D::PermisoConducir, t);
  Renovar(lista, hoy_, 10);
  EXPECT_EQ(calc::DiaDeMotor(Valor("Conductores", persona, "CADUCA_PER_CON").Float()), hoy_.addDays(3652));
  EXPECT_EQ(calc::DiaDeMotor(Valor("Conductores", persona, "FECHA_RENOV").Float()), hoy_);
  EXPECT_EQ(Num("Conductores", persona, "VALIDEZ"), 10);
  // The new expiry lies 3652 days ahead against a margin of 30, so the notice goes and the keep
  // flag ends up false.
  EXPECT_EQ(Contar("CaducaPerCon"), 0);
  EXPECT_FALSE(estado().MantenerAviso);
}

// Pins the edge of the rule: an expiry 30 days ahead with a margin of 30 keeps the row, and 31
// days deletes it.
TEST_F(AvisosPersonalTest, ANewExpiryExactlyAtTheMarginKeepsTheNotice) {
  estado().Config.Dias_Tar_Con = 30;
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}});
  const int fila = Insertar("CaducaTarCon", {{"COD_CONDUCTOR", persona}, {"CONDUCTOR", "LUIS"}});
  engine::TEngineTable& t = Tabla("CaducaTarCon");
  TListaAvisos lista(ctx(), D::TarjetaTacografo, t);
  // Five years are 1826 whole days: the card now expires 30 days ahead.
  Renovar(lista, hoy_.addDays(30 - 1826), 5);
  EXPECT_EQ(calc::DiaDeMotor(Valor("Conductores", persona, "CADUCA_TAR").Float()), hoy_.addDays(30));
  EXPECT_EQ(Contar("CaducaTarCon"), 1);
  // A notice that stays also receives the renewal date, not only the person's row.
  EXPECT_EQ(calc::DiaDeMotor(Valor("CaducaTarCon", fila, "FECHA_RENOV").Float()), hoy_.addDays(30 - 1826));

  // One day further: the row goes.
  Renovar(lista, hoy_.addDays(31 - 1826), 5);
  EXPECT_EQ(Contar("CaducaTarCon"), 0);
}

// A contract's validity counts in months: 6 gives 182 days, so a start 170 days ago ends 12 days
// ahead, inside the margin of 15.
TEST_F(AvisosPersonalTest, ContractRenewalComputesTheRowsOwnEnd) {
  estado().Config.Dias_Contrato_Per = 15;
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "EVA"}});
  const int fila = Insertar("CaducaContratoPer", {{"COD_CONDUCTOR", persona}});
  engine::TEngineTable& t = Tabla("CaducaContratoPer");
  TListaAvisos lista(ctx(), D::Contrato, t);
  Renovar(lista, hoy_.addDays(-170), 6);  // ends 12 days ahead: kept
  // The end date has to be the same in the notice row and in the person's row.
  EXPECT_EQ(calc::DiaDeMotor(Valor("CaducaContratoPer", fila, "FECHA_BAJA").Float()), hoy_.addDays(12));
  EXPECT_EQ(calc::DiaDeMotor(Valor("Conductores", persona, "FECHA_BAJA").Float()), hoy_.addDays(12));
  EXPECT_EQ(Num("Conductores", persona, "DURACION_CONTRATO"), 6);
  EXPECT_EQ(Contar("CaducaContratoPer"), 1);
}

// Accept still succeeds here, but with no person to update the notice stays, although the new
// expiry is far beyond the margin.
TEST_F(AvisosPersonalTest, ARowWithoutItsPersonWritesNothingToThePersonnel) {
  estado().Config.Dias_Per_Con = 30;
  const int otra = Insertar("Conductores", {{"CONDUCTOR", "OTRA"}, {"CADUCA_PER_CON", Dia(2026, 3, 20)}});
  // The code is 100 past the person just inserted, so it points at nobody.
  Insertar("CaducaPerCon", {{"COD_CONDUCTOR", otra + 100}, {"CONDUCTOR", "YA NO ESTA"}});
  engine::TEngineTable& t = Tabla("CaducaPerCon");
  TListaAvisos lista(ctx(), D::PermisoConducir, t);
  Renovar(lista, hoy_, 10);
  EXPECT_EQ(Contar("CaducaPerCon"), 1);
  EXPECT_EQ(calc::DiaDeMotor(Valor("Conductores", otra, "CADUCA_PER_CON").Float()), QDate(2026, 3, 20));
  EXPECT_TRUE(EsNulo("Conductores", otra, "FECHA_RENOV"));
}

TEST_F(AvisosPersonalTest, RenewingNeedsTheCreateAndTheModifyRight) {
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "ANA"}});
  Insertar("CaducaCap", {{"COD_CONDUCTOR", persona}});
  engine::TEngineTable& t = Tabla("CaducaCap");
  TListaAvisos lista(ctx(), D::Cap, t);
  // Only the first of the three rights is withdrawn, and that alone has to stop the renewal before
  // its window opens or the table enters edit.
  estado().Derechos = {false, true, true};
  TRespuestasSimuladas respuestas;
  int abiertos = 0;
  lista.Renovar([&](TRenovacionAviso&) { ++abiertos; });
  EXPECT_EQ(abiertos, 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeSinDerechos("ADMIN"));
  EXPECT_EQ(t.State(), engine::TDataSetState::dsBrowse);
}

// The three clicks depend on their order: the last field has no order, so it returns the one set
// by the click before it.
TEST_F(AvisosPersonalTest, TitlesSortAndTheSixListsCheckTheNoticesOnClose) {
  for (D d : kDocumentos) {
    const TDefinicionAviso& def = DefinicionAviso(d);
    SCOPED_TRACE(def.tabla);
    engine::TEngineTable& t = Tabla(def.tabla);
    TListaAvisos lista(ctx(), d, t);
    EXPECT_EQ(lista.ClickTitulo(def.caducidad), "Orden_Fecha");
    EXPECT_EQ(lista.ClickTitulo("S_EMPRESA"), "Orden_Empre");
    EXPECT_EQ(lista.ClickTitulo("OBSERVACIONES"), "Orden_Empre");  // no order of its own
    int comprobaciones = 0;
    lista.ComprobarAvisos = [&] { ++comprobaciones; };
    lista.Cerrar();
    // The driving licence list is the exception: closing it does not run the notices check.
    EXPECT_EQ(comprobaciones, d == D::PermisoConducir ? 0 : 1);
  }
}

TEST_F(AvisosPersonalTest, LicenceActionShowsActiveAndOnLeaveOnly) {
  Insertar("CaducaPerCon", {{"CONDUCTOR", "ACTIVO"}, {"ACTIVO", true}, {"BAJA_MEDICA", false}});
  Insertar("CaducaPerCon", {{"CONDUCTOR", "BAJA MEDICA"}, {"ACTIVO", false}, {"BAJA_MEDICA", true}});
  Insertar("CaducaPerCon", {{"CONDUCTOR", "BAJA EMPRESA"}, {"ACTIVO", false}, {"BAJA_EMPRESA", true}});
  calc::TTabla t(ctx(), calc::TBase::Principal, "CaducaPerCon");
  // The fixture's table starts open; closing it lets the last check show that AbrirAvisos closes
  // again what it opened.
  t->Close();
  // Starting at -1 makes the test fail if the callback never runs.
  int vistos = -1;
  AbrirAvisos(ctx(), D::PermisoConducir, t.t(), [&](TListaAvisos& lista) {
    vistos = static_cast<int>(lista.Tabla().RecordCount());
    EXPECT_EQ(lista.Tabla().IndexName(), "Orden_Conductor");
  });
  // The active driver and the one on medical leave are counted; the one who left the company is
  // filtered out.
  EXPECT_EQ(vistos, 2);
  EXPECT_FALSE(t->Active());
}

TEST_F(AvisosPersonalTest, DeletingANoticeAsksAndLeavesThePerson) {
  const int persona = Insertar("Conductores", {{"CONDUCTOR", "ANA"}});
  Insertar("CaducaAdr", {{"COD_CONDUCTOR", persona}, {"CONDUCTOR", "ANA"}, {"CADUCA_ADR", Dia(2026, 4, 1)}});
  engine::TEngineTable& t = Tabla("CaducaAdr");
  TListaAvisos lista(ctx(), D::Adr, t);
  // Answer 0 confirms the question, so the row is deleted.
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  lista.Eliminar();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "Carné Adr: Conductor: ANA\nCaducidad: 01/04/2026");
  EXPECT_EQ(Contar("CaducaAdr"), 0);
  EXPECT_EQ(Contar("Conductores"), 1);
  // With no row left, the list shows an error instead of asking.
  lista.Eliminar();  // now empty
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].titulo, "Error al eliminar Carné Adr.");
  // This second simulator receives the report's message while the first is still alive, so its
  // list starts at that message.
  TRespuestasSimuladas vacia;
  EXPECT_FALSE(lista.PrepararInforme());
  EXPECT_EQ(vacia.Mostrados()[0].texto, "No hay datos para listar");
}

}  // namespace
}  // namespace catalogos::testing
