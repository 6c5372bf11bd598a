#include "app/warehouse/lista_informe.h"

#include "common/util_sistema.h"

namespace warehouse {

void AnadirCondicion(QString& condicion, const QString& parte) {
  common::AnadirWhere(condicion);
  condicion += parte;
}

int CopiarALista(const calc::CalcContext& ctx, calc::TConsulta& seleccion, const char* tabla_local,
                 app::lists::TProgreso& progreso) {
  engine::TEngineQuery& r = seleccion.Abrir();
  calc::TTabla lista(ctx, calc::TBase::Local, tabla_local);
  // One transaction of the local database: the rows and their index
  // entries are written once at its end, not at every Post.
  calc::TUnidadTrabajo unidad(ctx, calc::TBase::Local);
  int filas = 0;
  for (r.First(); !r.Eof(); r.Next()) {
    lista->Append();
    calc::CopiarCamposIguales(r, lista.t(), {"CODIGO"});
    lista->Post();
    progreso.Paso();
    ++filas;
  }
  unidad.Confirmar();
  return filas;
}

int CopiarALista(const calc::CalcContext& ctx, calc::TConsulta& seleccion, const char* tabla_local) {
  app::lists::TProgreso sin_barra;
  return CopiarALista(ctx, seleccion, tabla_local, sin_barra);
}

}  // namespace warehouse
