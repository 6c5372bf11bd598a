/*
 * Reads a vehicle's row from Matriculas for the document editors and writes back its state when a
 * document changes it. The editor's constructor stores the vehicle's code, and LeerVehiculo later
 * uses that code to fill in the rest. Both the reading and the state change throw when the vehicle
 * has no row.
 */
#include "app/kit/vehiculo_documento.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "app/calc/calc_datos.h"

namespace kit {

void PonerEstadoVehiculo(const calc::CalcContext& ctx, int vehiculo, bool retenido, const QString& ocupado) {
  calc::TTabla t(ctx, calc::TBase::Principal, "Matriculas");
  // Locate also places the table on the vehicle's row, which the reading and the Edit below rely
  // on.
  if (!t->Locate("CODIGO", vehiculo))
    throw std::runtime_error("Vehicle " + std::to_string(vehiculo) + " not found");
  const QString estado = calc::Texto(t.Campo("ESTADO_VEHI"));
  QString nuevo = estado;
  // With ocupado "2": "0" or "1" becomes "2" when retenido; without it "2" becomes "0" and "1"
  // stays, since another kind of document set it.
  if (estado != "4") {
    if (retenido) {
      nuevo = ocupado;
    } else if (estado == ocupado) {
      nuevo = "0";
    }
  }
  // An unchanged state returns before Edit, so the row is not written needlessly.
  if (nuevo == estado) return;
  t->Edit();
  t.Campo("ESTADO_VEHI").SetAsString(calc::Ansi(nuevo));
  t->Post();
}

TVehiculoDocumento LeerVehiculoDocumento(const calc::CalcContext& ctx, int vehiculo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(vehiculo);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("Vehicle " + std::to_string(vehiculo) + " not found");
  auto texto = [&](const char* campo) { return calc::Texto(q.Campo(campo)); };
  auto entero = [&](const char* campo) { return calc::Entero(q.Campo(campo)); };
  TVehiculoDocumento v;
  v.Codigo = vehiculo;
  v.Matricula = texto("MATRICULA");
  v.CodUnidad = texto("COD_UNIDAD");
  v.Empresa = entero("EMPRESA");
  v.SEmpresa = texto("S_EMPRESA");
  v.Marca = entero("MARCA");
  v.SMarca = texto("S_MARCA");
  v.Modelo = entero("MODELO");
  v.SModelo = texto("S_MODELO");
  v.TipoVehi = entero("TIPO_VEHI");
  v.STipoVehi = texto("S_TIPOVEHI");
  v.Estado = texto("ESTADO_VEHI");
  v.ControlMantto = entero("CONTROL_MANTTO");
  v.Kilometros = entero("KILOMETROS");
  v.TotalHoras = calc::Numero(q.Campo("TOTAL_HORAS"));
  return v;
}

TDeclaracionEditor DeclaracionVehiculo(std::string tabla, const calc::TTipoDocumento& tipo,
                                       QString pregunta_eliminar, std::string no_encontrado,
                                       calc::TTablasEscritas escritas) {
  // The values follow the member order of TDeclaracionEditor. The address of tipo is stored, not a
  // copy, so tipo must outlive the declaration.
  return {std::move(tabla),
          &tipo,
          "MATRICULA",
          "S_MATRICULA",
          std::move(pregunta_eliminar),
          std::move(no_encontrado),
          std::move(escritas)};
}

TEditorDocumentoVehiculo::TEditorDocumentoVehiculo(const calc::CalcContext& ctx, int modo, int vehiculo,
                                                   int codigo, const TDeclaracionEditor& declaracion)
    : TEditorDocumento(ctx, modo, vehiculo, codigo, declaracion) {
  // The other fields keep their defaults until LeerVehiculo runs; as ControlMantto is 0 until
  // then, KmHabilitado gives true and HorasHabilitado false.
  vehiculo_.Codigo = vehiculo;
}

}  // namespace kit
