#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"

#include "app/calc/calc_datos.h"
#include "app/shell/modulos_datos.h"
#include "app/shell/tabla_abierta.h"
#include "app/vehicles/empresas_servicio.h"
#include "app/vehicles/forms/form_catalogo_vehi.h"
#include "app/vehicles/forms/form_empresas_servicio.h"
#include "app/vehicles/forms/form_modelos.h"
#include "app/vehicles/forms/form_propietarios.h"
#include "app/vehicles/modelos.h"
#include "app/vehicles/propietarios.h"

namespace vehicles::forms {

namespace {

// The owners and service-company lists run as module 0; the module code
// comes back when they close.
class TModuloCero {
 public:
  explicit TModuloCero(app::shell::TEstadoPrograma& estado) : estado_(estado), antes_(estado.ModuloActual) {
    estado_.ModuloActual = 0;
  }
  ~TModuloCero() { estado_.ModuloActual = antes_; }
  TModuloCero(const TModuloCero&) = delete;
  TModuloCero& operator=(const TModuloCero&) = delete;

 private:
  app::shell::TEstadoPrograma& estado_;
  std::uint8_t antes_;
};

void AbrirLista(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TCatalogoVehi catalogo,
                QWidget* owner) {
  app::shell::TTablaAbierta tabla(bases.TablaPrincipal(CatalogoVehi(catalogo).tabla));
  TListaCatalogoVehi lista(ctx, catalogo, *tabla);
  TFormCatalogoVehi ventana(lista, owner);
  ventana.ShowModal();
}

void AbrirPropietarios(const calc::CalcContext& ctx, engine::TEngineTable& tabla, QWidget* owner) {
  TListaPropietarios lista(ctx, tabla);
  TFormPropietarios ventana(ctx, lista, ctx.estado->RutaConfigIni(), owner);
  ventana.ShowModal();
}

}  // namespace

void AbrirCatalogoVehi(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TListaVehi lista,
                       QWidget* owner) {
  switch (lista) {
    case TListaVehi::Marcas:
      AbrirLista(ctx, bases, TCatalogoVehi::Marcas, owner);
      return;
    case TListaVehi::LocaVehi:
      AbrirLista(ctx, bases, TCatalogoVehi::LocaVehi, owner);
      return;
    case TListaVehi::TipoVehi:
      AbrirLista(ctx, bases, TCatalogoVehi::TipoVehi, owner);
      return;
    case TListaVehi::Modelos: {
      app::shell::TTablaAbierta marcas(bases.TablaPrincipal("Marcas"));
      app::shell::TTablaAbierta modelos(bases.TablaPrincipal("Modelos"));
      TPantallaModelos pantalla(ctx, *marcas, *modelos);
      TFormModelos ventana(pantalla, owner);
      ventana.ShowModal();
      return;
    }
    case TListaVehi::Propietarios: {
      TModuloCero modulo(*ctx.estado);
      app::shell::TTablaAbierta tabla(bases.TablaPrincipal("Propietarios"));
      AbrirPropietarios(ctx, *tabla, owner);
      return;
    }
    case TListaVehi::EmpreServ: {
      TModuloCero modulo(*ctx.estado);
      app::shell::TTablaAbierta tabla(bases.TablaPrincipal("EmpreServ"));
      catalogos::TListaCatalogo lista_empresas(ctx, CatalogoEmpreServ(), *tabla);
      TFormEmpreServ ventana(ctx, lista_empresas, ctx.estado->RutaConfigIni(), owner);
      ventana.ShowModal();
      return;
    }
  }
}

int AbrirPropietariosAuxiliar(const calc::CalcContext& ctx, QWidget* owner) {
  struct TModoAuxiliar {
    explicit TModoAuxiliar(app::shell::TEstadoPrograma& e) : estado(e) { estado.ModoTablaAuxiliar = true; }
    ~TModoAuxiliar() { estado.ModoTablaAuxiliar = false; }
    app::shell::TEstadoPrograma& estado;
  } modo(*ctx.estado);
  calc::TTabla tabla(ctx, calc::TBase::Principal, "Propietarios");
  tabla->SetIndexName("Orden_Propietario");
  AbrirPropietarios(ctx, tabla.t(), owner);
  return !tabla->IsEmpty() ? tabla.Campo("CODIGO").AsInteger() : 0;
}

}  // namespace vehicles::forms
