#include "app/controls/pagina_lecturas.h"

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

void TPaginaLecturas::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  km_.clear();
  horas_.clear();
  remolque_ = false;
  if (vehiculo <= 0) return;
  {
    TConsulta v(ctx_, TBase::Principal, {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
    v.Param("c").SetAsInteger(vehiculo);
    if (!v.Abrir().IsEmpty()) remolque_ = v.Campo("REMOLQUE").AsBoolean();
  }
  TConsulta k(ctx_, TBase::Principal,
              {"Select * Into Memory BdKilometros from Kilometros", "Where Matricula = :m", "Order By Fecha, Codigo"});
  k.Param("m").SetAsInteger(vehiculo);
  for (engine::TEngineQuery& r = k.Abrir(); !r.Eof(); r.Next()) {
    km_.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                   calc::Entero(r.FieldByName("KM_ANTERIOR")), calc::Entero(r.FieldByName("KM_ACTUAL")),
                   calc::Entero(r.FieldByName("RECORRIDO")), calc::Texto(r.FieldByName("MOTIVO")),
                   calc::Texto(r.FieldByName("NOTAS"))});
  }
  TConsulta h(ctx_, TBase::Principal,
              {"Select * Into Memory BdTablaHoras from HorasTrab", "Where Matricula = :m", "Order By Fecha, Codigo"});
  h.Param("m").SetAsInteger(vehiculo);
  for (engine::TEngineQuery& r = h.Abrir(); !r.Eof(); r.Next()) {
    horas_.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                      calc::Numero(r.FieldByName("HORAS_ANT")), calc::Numero(r.FieldByName("HORAS_ACT")),
                      calc::Numero(r.FieldByName("HORAS_TRABAJO"))});
  }
}

std::vector<TFilaRemolque> TPaginaLecturas::Remolques(int lectura) const {
  std::vector<TFilaRemolque> filas;
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory BdKmRemolque from KmRemolques", "Where Cod_Km = :c", "Order By Fecha, Codigo"});
  q.Param("c").SetAsInteger(lectura);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    filas.push_back({calc::Entero(r.FieldByName("CODIGO")), calc::Fecha(r.FieldByName("FECHA")),
                     calc::Texto(r.FieldByName("S_MATRICULA")), calc::Entero(r.FieldByName("KM_INICIO")),
                     calc::Entero(r.FieldByName("KM_FIN")), calc::Entero(r.FieldByName("RECORRIDO"))});
  }
  return filas;
}

int TPaginaLecturas::TotalRecorrido() const {
  int total = 0;
  for (const TFilaKm& f : km_) total += f.Recorrido;
  return total;
}

double TPaginaLecturas::TotalHoras() const {
  double total = 0;
  for (const TFilaHoras& f : horas_) total += f.Trabajo;
  return total;
}

bool TPaginaLecturas::PuedeAnadir() const {
  if (!ctx_.estado->fCrear()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  if (vehiculo_ <= 0 || remolque_) {
    common::MostrarMensaje("Atención", "El vehículo seleccionado es un remolque", common::TipoMensaje::Atencion);
    return false;
  }
  return true;
}

bool TPaginaLecturas::PuedeEditar(bool horas) const {
  if (!ctx_.estado->fModificar()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  return horas ? !horas_.empty() : !km_.empty();
}

bool TPaginaLecturas::PuedeEliminar(bool horas) const {
  if (!ctx_.estado->fEliminar()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  return horas ? !horas_.empty() : !km_.empty();
}

}  // namespace controles
