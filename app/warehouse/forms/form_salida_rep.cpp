#include "app/warehouse/forms/form_salida_rep.h"

#include <QPushButton>

#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/forms/form_criterios_almacen.h"

namespace warehouse {
namespace {

TDefinicionLista Definicion() {
  return {"TFormSalidaRep",
          "Salidas del Stock de Repuestos",
          "GridSalidaRep",
          "SalidaRep",
          "OBSERVACIONES",
          73,
          "SalidaRep",
          "IndiceSaleRep",
          {{"FECHA", "Fecha", false, "Orden_Fecha"},
           {"S_MATRI_VEHI", "Matrícula Vehi.", false, "Orden_Matri_Vehi"},
           {"S_MATRI_EQUI", "Matrícula Equi.", false, "Orden_Matri_Equi"},
           {"S_GRUPO_REPU", "Familia", false, "Orden_Grupo"},
           {"REFERENCIA", "Referencia", false, "Orden_Referencia"},
           {"ARTICULO", "Artículo", false, "Orden_Articulo"},
           {"CANTIDAD", "Cantidad", true, nullptr},
           {"MARCA_ARTI", "Marca", false, "Orden_Marca"},
           {"MODELO_ARTI", "Modelo", false, "Orden_Modelo"},
           {"TIPO", "Tipo", false, "Orden_Tipo"},
           {"MEDIDA", "Medida", false, "Orden_Medida"},
           {"S_PROVEEDOR", "Proveedor", false, "Orden_Proveedor"}}};
}

}  // namespace

TFormSalidaRep::TFormSalidaRep(const calc::CalcContext& ctx, QWidget* owner, TMostrarInforme mostrar)
    : TFormListaAlmacen(ctx, Definicion(), owner), mostrar_(std::move(mostrar)) {
  connect(NuevoBoton("BtnImprimir", "Imprimir"), &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(NuevoBoton("BtnFiltrar", "Filtrar"), &QPushButton::clicked, this,
          &TFormSalidaRep::Filtrar);
  connect(NuevoBoton("BtnEliminarFiltro", "Eliminar Filtro"), &QPushButton::clicked, this,
          &TFormSalidaRep::EliminarFiltro);
}

void TFormSalidaRep::LeerFiltro() { filtro_ = LeerFiltroSalidas(ctx_.estado->RutaConfigIni()); }
void TFormSalidaRep::AplicarFiltro(calc::TConsulta& q) { FiltrarSalidas(q, ctx_, filtro_); }
bool TFormSalidaRep::HayFiltro() const { return HayFiltroSalidas(filtro_); }
std::optional<TCurrency> TFormSalidaRep::Total() { return TotalSalidas(ctx_, filtro_); }

void TFormSalidaRep::Filtrar() {
  using T = TCriterioAlmacen::TTipo;
  std::vector<TCriterioAlmacen> criterios = {
      {T::Lista, "Vehículos", "CbMatriculaVehi", "BtnEliminaFiltroMatriVehi", "Matriculas", "MATRICULA", false,
       &filtro_.vehiculo},
      {T::Lista, "Equipos", "CbMatriculaEqui", "BtnEliminaFiltroMatriEqui", "Equipos1", "MATRI_EQUI", false,
       &filtro_.equipo},
      {T::Lista, "Familia", "CbFamilia", "BtnEliminaFiltroFamilia", "GruposRepu", "GRUPO", true, &filtro_.familia},
      {T::Articulo, "Artículo", "EditArticulo", "BtnEliminaFiltroArti", nullptr, nullptr, false, &filtro_.articulo},
      {T::Lista, "Proveedor", "CbProveedor", "BtnEliminaFiltroProveedor", "Proveedores", "PROVEEDOR", false,
       &filtro_.proveedor},
      {T::Fecha, "Del", "MeDel", "BtnEliminaFiltroDel", nullptr, nullptr, false, nullptr, &filtro_.del},
      {T::Fecha, "Al", "MeAl", "BtnEliminaFiltroAl", nullptr, nullptr, false, nullptr, &filtro_.al},
  };
  auto dialogo = common::CrearFormulario<TFormCriteriosAlmacen>(
      ctx_, "Filtro Salida de Repuestos", std::move(criterios),
      [this] { GuardarFiltroSalidas(ctx_.estado->RutaConfigIni(), filtro_); }, this);
  dialogo->ShowModal();
  Llenar();
}

void TFormSalidaRep::EliminarFiltro() {
  filtro_ = {};
  GuardarFiltroSalidas(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar();
}

void TFormSalidaRep::Imprimir(TOrdenSalidas orden) { ImprimirInformeSalidas(ctx_, filtro_, orden, mostrar_); }

}  // namespace warehouse
