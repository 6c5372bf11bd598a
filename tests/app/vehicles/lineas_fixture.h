// The vehicle editor's tab lines over temp-folder databases: a vehicle
// open with its editing session, the program folder (Config.ini) in the
// test's folder, and small helpers to read the vehicle's lines.
#pragma once

#include <QDir>
#include <memory>
#include <string>

#include "app/calc/edicion_documento.h"
#include "app/vehicles/dotacion_sesion.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace vehicles::testing {

class LineasTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    estado().CarpetaPrograma = QString::fromStdString(carpeta_) + "/prog";
    QDir().mkpath(estado().RutaDatosLocales());
    vehiculo_ = Insertar("Matriculas", {{"MATRICULA", "1234-BCD"}, {"COD_UNIDAD", "U-1"}, {"TIPO_VEHI", 2},
                                        {"S_TIPOVEHI", "CAMION"}, {"EMPRESA", 1}, {"S_EMPRESA", "TRANSPORTES"}});
    abierto_ = LeerVehiculoAbierto(ctx(), vehiculo_);
    sesion_ = std::make_unique<calc::TEdicionDocumento>(ctx(), TipoDocumentoVehiculo(), vehiculo_, false);
  }
  std::string DeVehiculo(int vehiculo) const { return " Where Matricula = " + std::to_string(vehiculo); }
  std::string DeVehiculo() const { return DeVehiculo(vehiculo_); }
  int Diario(const std::string& tabla, const std::string& condicion = {}) {
    return Contar(tabla, condicion, calc::TBase::Local);
  }
  // The first row a condition selects: its CODIGO (0 when none), a field.
  int Primero(const std::string& tabla, const std::string& condicion, calc::TBase base = calc::TBase::Principal) {
    const engine::TValue v = Primera(tabla, "CODIGO", condicion, base);
    return v.IsNull() ? 0 : static_cast<int>(v.Integer());
  }
  engine::TValue Primera(const std::string& tabla, const std::string& campo, const std::string& condicion,
                         calc::TBase base = calc::TBase::Principal) {
    calc::TConsulta q(ctx(), base, {"Select * Into Memory DbPrimera from " + tabla + condicion, "Order By Codigo"});
    q.Abrir();
    return q.q().IsEmpty() ? engine::TValue() : q.Campo(campo).Value();
  }
  // A line's staging letter; "" once committed (the blank is not kept).
  std::string Accion(const std::string& tabla, int codigo) {
    const engine::TValue v = Valor(tabla, codigo, "ACCION");
    return v.IsNull() ? std::string() : QString::fromStdString(v.String()).trimmed().toStdString();
  }
  // The texts of every dialog shown so far.
  static QStringList Dialogos(const common::TRespuestasSimuladas& r) {
    QStringList t;
    for (const common::TDialogoMostrado& d : r.Mostrados()) t << d.texto;
    return t;
  }

  int vehiculo_ = 0;
  TVehiculoAbierto abierto_;
  std::unique_ptr<calc::TEdicionDocumento> sesion_;
};

}  // namespace vehicles::testing
