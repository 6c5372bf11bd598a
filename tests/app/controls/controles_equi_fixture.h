// The machines' controls tests' small world: two machines of two companies
// (E-0001 of NORTE SL, E-0002 of SUR SA), the control types REVISIÓN OCA and
// SEGURO, a service company, a 21 % tax, a 30-day notice margin, and helpers
// that store controls through the editor.
#pragma once

#include <string>
#include <vector>

#include "app/controls/editor_control.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace controles::testing {

// Each test gets freshly inserted machines, types and tax, whose codes are kept in the members
// below. Controls go in through the editor, so their notices come from the code under test, while
// machines and notes are inserted straight into their tables.
class ControlesEquiTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // Errors are logged inside the test's own folder; TearDown clears the path so that later tests
    // do not inherit it.
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().Derechos = {true, true, true};
    // The second workstation gets the same rights and margin, so a test can use either one.
    estado2().Derechos = estado().Derechos;
    estado().Config.Dias_Equipos = estado2().Config.Dias_Equipos = 30;
    // With 30 days of margin, notices reach up to 2025-07-10.
    hoy_ = QDate(2025, 6, 10);
    iva21_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    oca_ = Insertar("ControlesEqui", {{"CONTROL", "REVISIÓN OCA"}});
    seguro_ = Insertar("ControlesEqui", {{"CONTROL", "SEGURO"}});
    empresa_serv_ = Insertar("EmpreServ", {{"EMPRESA", "OCA GLOBAL"}});
    e1_ = Maquina("E-0001", "CARRETILLA", 1, "NORTE SL");
    e2_ = Maquina("E-0002", "GRÚA", 2, "SUR SA");
  }
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    CalcTest::TearDown();
  }

  int Maquina(const std::string& matricula, const std::string& tipo, int empresa, const std::string& s_empresa) {
    // The unit code swaps the plate's first two characters for a U, so E-0001 gives U0001. A plate
    // shorter than two characters would make substr throw.
    return Insertar("Equipos1", {{"MATRI_EQUI", matricula}, {"COD_EQUIPO", "U" + matricula.substr(2)},
                                 {"S_TIPO_EQUI", tipo}, {"EMPRESA", empresa}, {"S_EMPRESA", s_empresa},
                                 {"ESTADO_EQUI", "0"}});
  }

  // Adds a control through the editor; whether it was saved.
  bool AnadirEqui(int equipo, int tipo, const QDate& renovacion, const QDate& caducidad, double importe,
                  double descuento = 0, double consorcio = 0, int impuesto = 0, const QString& poliza = {}) {
    // The editor is shown before anything is chosen or typed. Only the result of Aceptar is
    // returned, so callers should assert it before relying on the control.
    TEditorControl ed(LadoEquipos(), ctx(), TModoControl::Anadir, equipo);
    ed.Mostrar();
    ed.ElegirTipo(tipo);
    ed.ElegirEmpresa(empresa_serv_);
    ed.Datos.renovacion = renovacion;
    ed.Datos.caducidad = caducidad;
    ed.Datos.importe = importe;
    ed.Datos.descuento = descuento;
    ed.Datos.consorcio = consorcio;
    ed.Datos.poliza = poliza;
    ed.ElegirImpuesto(impuesto);
    return ed.Aceptar();
  }
  // The Done-when REVISIÓN OCA of E-0001 and its SEGURO.
  bool AnadirOca(int equipo) {
    // Expires 25 days after the fixture's today, inside the margin. The discount is an amount and
    // the 3 is added untaxed: 180 * 1.21 + 3 = 220.80.
    return AnadirEqui(equipo, oca_, QDate(2024, 7, 5), QDate(2025, 7, 5), 200, 20, 3, iva21_, "POL-77");
  }
  // Expires 71 days after the fixture's today, outside the 30-day margin, unlike the OCA.
  bool AnadirSeguro(int equipo) { return AnadirEqui(equipo, seguro_, QDate(2024, 8, 20), QDate(2025, 8, 20), 150); }

  static std::string DondeEqui(int equipo, int tipo) {
    return "Where Cod_Equipo = " + std::to_string(equipo) + " and Cod_Control = " + std::to_string(tipo);
  }
  // Gives 0 when the pair has no control, otherwise the code of the first match.
  int ControlEqui(int equipo, int tipo) {
    const auto t = Textos("DatosControlesEqui", "CODIGO", DondeEqui(equipo, tipo));
    return t.empty() ? 0 : std::stoi(t.front());
  }
  // One text per notice of the pair, so an empty vector means there is no notice.
  std::vector<std::string> AvisosEqui(int equipo, int tipo, const std::string& campo = "DIASFALTAN") {
    return Textos("CaducaControlesEqui", campo, DondeEqui(equipo, tipo));
  }
  // Writes the note directly, without the editor, and returns its code.
  int NotaEqui(int equipo, int tipo, const QDate& nueva, const std::string& texto = "PEDIR CITA") {
    return Insertar("NotasControlesEqui", {{"COD_EQUIPO", equipo}, {"COD_CONTROL", tipo}, {"S_CONTROL", "REVISIÓN OCA"},
                                           {"NUEVA_FECHA", calc::DiaMotor(nueva)}, {"NOTAS", texto}});
  }

  int iva21_ = 0, oca_ = 0, seguro_ = 0, empresa_serv_ = 0, e1_ = 0, e2_ = 0;
};

}  // namespace controles::testing
