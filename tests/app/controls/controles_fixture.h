// The controls tests' small world: two vehicles of two companies, the
// control types ITV and SEGURO, a service company, a 21 % tax, and helpers
// that store controls through the editor and read back their notices.
#pragma once

#include <string>
#include <vector>

#include "app/controls/editor_control.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace controles::testing {

using calc::testing::TFila;

// Prepares a database with the rows that a control refers to, and gives tests short ways to write
// and read controls. Anadir goes through the real editor, so the control and its notice come from
// the code under test, while Vehiculo and Nota insert rows directly. Control and Avisos then look
// up what was stored by vehicle and type. The members hold the codes of the inserted rows and are
// valid only after SetUp.
class ControlesTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().Derechos = {true, true, true};
    estado2().Derechos = estado().Derechos;
    // Both states get the same 30 days and the same rights, so a test sees the same rules
    // whichever state it works with.
    estado().Config.Dias_Seg = estado2().Config.Dias_Seg = 30;
    iva21_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    itv_ = Insertar("Controles", {{"CONTROL", "ITV"}});
    seguro_ = Insertar("Controles", {{"CONTROL", "SEGURO"}});
    taller_ = Insertar("EmpreServ", {{"EMPRESA", "ITV NORTE"}});
    a_ = Vehiculo("1234-ABC", 1, "TRANSPORTES SUR");
    b_ = Vehiculo("5678-DEF", 2, "AUTOCARES NORTE");
  }
  // The log path is static and points into this test's folder, so it is cleared before the base
  // class tears down.
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    CalcTest::TearDown();
  }

  int Vehiculo(const std::string& matricula, int empresa, const std::string& s_empresa, int km = 0) {
    // The unit code keeps at most eight characters of the plate: "1234-ABC" gives "U-1234-ABC".
    // Longer plates that share their first eight characters would get the same code.
    return Insertar("Matriculas", {{"MATRICULA", matricula}, {"KILOMETROS", km}, {"COD_UNIDAD", "U-" + matricula.substr(0, 8)},
                                   {"ESTADO_VEHI", "0"}, {"EMPRESA", empresa}, {"S_EMPRESA", s_empresa},
                                   {"S_MARCA", "IVECO"}, {"S_MODELO", "DAILY"}});
  }

  // Adds a control through the editor; whether it was saved.
  bool Anadir(int vehiculo, int tipo, const QDate& renovacion, const QDate& caducidad, double importe = 0,
              int impuesto = 0) {
    TEditorControl ed(ctx(), TModoControl::Anadir, vehiculo);
    ed.Mostrar();
    ed.ElegirTipo(tipo);
    ed.ElegirEmpresa(taller_);
    ed.Datos.renovacion = renovacion;
    ed.Datos.caducidad = caducidad;
    ed.Datos.importe = importe;
    ed.ElegirImpuesto(impuesto);
    // A refusal by the editor comes back as false, so tests of refused controls can use this
    // helper too.
    return ed.Aceptar();
  }
  int Control(int vehiculo, int tipo) {
    const std::string donde =
        "Where Matricula = " + std::to_string(vehiculo) + " and Tipo_Control = " + std::to_string(tipo);
    const auto t = Textos("DatosControles", "CODIGO", donde);
    // Returns 0 when the vehicle has no control of the type, and the first code found otherwise.
    return t.empty() ? 0 : std::stoi(t.front());
  }
  // An empty list means that there is no notice; `campo` picks another column to read.
  std::vector<std::string> Avisos(int vehiculo, int tipo, const std::string& campo = "DIAS_FALTAN") {
    return Textos("CaducaControles", campo,
                  "Where Matricula = " + std::to_string(vehiculo) + " and Tipo_Control = " + std::to_string(tipo));
  }
  // Writes the note alone: the control's HAY_NOTAS is left as it was, and the type's name is ITV
  // whatever `tipo` says.
  int Nota(int vehiculo, int tipo, const QDate& nueva, const std::string& texto = "LLAMAR AL TALLER") {
    return Insertar("NotasControles", {{"MATRICULA", vehiculo}, {"CONTROL", tipo}, {"S_CONTROL", "ITV"},
                                       {"NUEVA_FECHA", calc::DiaMotor(nueva)}, {"NOTAS", texto}});
  }

  int iva21_ = 0, itv_ = 0, seguro_ = 0, taller_ = 0, a_ = 0, b_ = 0;
};

}  // namespace controles::testing
