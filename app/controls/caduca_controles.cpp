#include "app/controls/caduca_controles.h"

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

void TListaCaducaControles::Refrescar() {
  filas_.clear();
  std::string donde;
  const auto anadir = [&](const std::string& c) { donde += (donde.empty() ? " Where " : " and ") + c; };
  if (Tipo > 0) anadir("Tipo_Control = " + std::to_string(Tipo));
  if (Vehiculo > 0) anadir("Matricula = " + std::to_string(Vehiculo));
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbAvisos from CaducaControles" + donde + " Order By Caducidad, Codigo"});
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    TFilaAviso f;
    f.Codigo = calc::Entero(r.FieldByName("CODIGO"));
    f.Vehiculo = calc::Entero(r.FieldByName("MATRICULA"));
    f.Tipo = calc::Entero(r.FieldByName("TIPO_CONTROL"));
    f.HayNotas = calc::Texto(r.FieldByName("HAY_NOTAS"));
    f.Unidad = calc::Texto(r.FieldByName("COD_UNIDAD"));
    f.Matricula = calc::Texto(r.FieldByName("S_MATRICULA"));
    f.STipo = calc::Texto(r.FieldByName("S_TIPO_CONTROL"));
    f.DiasFaltan = calc::Texto(r.FieldByName("DIAS_FALTAN"));
    f.Notas = calc::Texto(r.FieldByName("NOTAS"));
    f.Caducidad = calc::Fecha(r.FieldByName("CADUCIDAD"));
    filas_.push_back(f);
  }
}

bool TListaCaducaControles::Eliminar(int fila) {
  if (!ctx_.estado->fEliminar()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) return false;
  if (!common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro actual?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  TConsulta b(ctx_, TBase::Principal, {"Delete from CaducaControles Where Codigo = :c"});
  b.Param("c").SetAsInteger(filas_[static_cast<std::size_t>(fila)].Codigo);
  b.Ejecutar();
  Refrescar();
  return true;
}

}  // namespace controles
