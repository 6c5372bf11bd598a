/*
 * Opens the catalogue windows modally, either from the main program on its shared tables or as
 * pickers that return a code. Each path opens or borrows the tables, builds a list or screen
 * object over them, and then a window over that object. Local declaration order therefore matters:
 * the window goes first, then the list, then the table. Pickers place the table on the current
 * code, note the row before showing the window and compare it with the row at closing. Scope
 * objects switch the program state for the call and put it back on every exit.
 */
#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"

#include <optional>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/modulos_datos.h"
#include "app/shell/registro_modulos.h"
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
  // The current module code is copied before the body overwrites it with 0.
  explicit TModuloCero(app::shell::TEstadoPrograma& estado) : estado_(estado), antes_(estado.ModuloActual) {
    estado_.ModuloActual = 0;
  }
  // Restoring in the destructor covers early returns and exceptions as well as a normal close.
  ~TModuloCero() { estado_.ModuloActual = antes_; }
  // Copying is barred because a second object would restore the module code again, at the end of
  // its own scope.
  TModuloCero(const TModuloCero&) = delete;
  TModuloCero& operator=(const TModuloCero&) = delete;

 private:
  app::shell::TEstadoPrograma& estado_;
  std::uint8_t antes_;
};

// For the catalogues with a single table. ShowModal blocks until the window closes, so these
// locals can safely back it; they must stay declared in this order, each one using the one before.
void AbrirLista(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TCatalogoVehi catalogo,
                QWidget* owner) {
  app::shell::TTablaAbierta tabla(bases.TablaPrincipal(CatalogoVehi(catalogo).tabla));
  TListaCatalogoVehi lista(ctx, catalogo, *tabla);
  TFormCatalogoVehi ventana(lista, owner);
  ventana.ShowModal();
}

using app::lists::CodigoActual;

// The chosen row: the one it closed on, when it is not the one it opened on.
int Elegido(int al_abrir, int al_cerrar) { return al_cerrar != al_abrir ? al_cerrar : 0; }

// A machine catalogue's table: the main window's component (opened for the
// call when closed) or, for a picker, one of its own.
class TTablaCatalogoEqui {
 public:
  // Exactly one of the two optionals is filled here, depending on whether there is a main window
  // to take the table from. The operators rely on that.
  TTablaCatalogoEqui(const calc::CalcContext& ctx, app::shell::TBasesDatos* bases, const std::string& tabla) {
    if (bases != nullptr) {
      abierta_.emplace(bases->TablaPrincipal(tabla));
    } else {
      propia_.emplace(ctx, calc::TBase::Principal, tabla);
    }
  }
  engine::TEngineTable& operator*() { return abierta_ ? **abierta_ : propia_->t(); }
  // Goes through operator*, so the choice between the two tables is made in one place.
  engine::TEngineTable* operator->() { return &**this; }

 private:
  std::optional<app::shell::TTablaAbierta> abierta_;
  std::optional<calc::TTabla> propia_;
};

// Maps the machine module's enum onto the catalogue enum used by the lists. The return after the
// switch covers only values outside the enumerators handled above.
TCatalogoVehi CatalogoDeEqui(equipos::TCatalogoEqui catalogo) {
  switch (catalogo) {
    case equipos::TCatalogoEqui::Marcas: return TCatalogoVehi::MarcasEqui;
    case equipos::TCatalogoEqui::Modelos: return TCatalogoVehi::ModelosEqui;
    case equipos::TCatalogoEqui::Tipos: return TCatalogoVehi::TiposEqui;
    case equipos::TCatalogoEqui::Localizaciones: return TCatalogoVehi::LocaEqui;
    case equipos::TCatalogoEqui::Tareas: return TCatalogoVehi::TareasEqui;
  }
  return TCatalogoVehi::TareasEqui;
}

// The brand of machine model `modelo`; 0 when it has none.
int MarcaDeModeloEqui(const calc::CalcContext& ctx, int modelo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select CodMarca Into Memory DbMarcaEqui from ModelosEqui", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(modelo);
  q.Abrir();
  return q.q().IsEmpty() ? 0 : calc::Entero(q.Campo("CODMARCA"));
}

void AbrirPropietarios(const calc::CalcContext& ctx, engine::TEngineTable& tabla, QWidget* owner) {
  TListaPropietarios lista(ctx, tabla);
  TFormPropietarios ventana(ctx, lista, ctx.estado->RutaConfigIni(), owner);
  ventana.ShowModal();
}

}  // namespace

// The main program's entry: it returns no code and does not place the tables on a given row.
// Brands, locations and types share AbrirLista; the other three build their own screens.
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
      // Models need two tables open at once, since the screen pairs a brand list with the models
      // of the chosen brand.
      app::shell::TTablaAbierta marcas(bases.TablaPrincipal("Marcas"));
      app::shell::TTablaAbierta modelos(bases.TablaPrincipal("Modelos"));
      TPantallaModelos pantalla(ctx, *marcas, *modelos);
      TFormModelos ventana(pantalla, owner);
      ventana.ShowModal();
      return;
    }
    case TListaVehi::Propietarios: {
      // Declared first so that it is destroyed last: the module code stays 0 until the window, the
      // list and the table have gone.
      TModuloCero modulo(*ctx.estado);
      app::shell::TTablaAbierta tabla(bases.TablaPrincipal("Propietarios"));
      AbrirPropietarios(ctx, *tabla, owner);
      return;
    }
    case TListaVehi::EmpreServ: {
      TModuloCero modulo(*ctx.estado);
      app::shell::TTablaAbierta tabla(bases.TablaPrincipal("EmpreServ"));
      TListaEmpreServ lista_empresas(ctx, *tabla);
      TFormEmpreServ ventana(ctx, lista_empresas, ctx.estado->RutaConfigIni(), owner);
      ventana.ShowModal();
      return;
    }
  }
}

// Returns the code of the row current at closing even when it is the one it opened on, unlike the
// other pickers, which give 0 in that case.
int AbrirPropietariosAuxiliar(const calc::CalcContext& ctx, QWidget* owner) {
  app::shell::TModoTablaAuxiliar modo(*ctx.estado);
  calc::TTabla tabla(ctx, calc::TBase::Principal, "Propietarios");
  tabla->SetIndexName("Orden_Propietario");
  AbrirPropietarios(ctx, tabla.t(), owner);
  return CodigoActual(tabla.t());
}

// Picks a vehicle's related record, using tables of its own instead of the main window's. A
// positive `actual` sets the starting row. For model 5 of brand 2, brands go to 2 and models to 5;
// closing on model 9 returns 9, and closing on 5 returns 0.
int AbrirCatalogoVehiculoAuxiliar(const calc::CalcContext& ctx, TCatalogoVehiculo catalogo, int actual,
                                  QWidget* owner) {
  app::shell::TModoTablaAuxiliar modo(*ctx.estado);
  auto elegido = [](int al_abrir, int al_cerrar) { return al_cerrar != al_abrir ? al_cerrar : 0; };
  auto situar = [actual](engine::TEngineTable& tabla) {
    if (actual > 0) tabla.Locate("CODIGO", actual);
  };
  switch (catalogo) {
    case TCatalogoVehiculo::Modelo: {
      calc::TTabla marcas(ctx, calc::TBase::Principal, "Marcas");
      calc::TTabla modelos(ctx, calc::TBase::Principal, "Modelos");
      // The screen must exist before the brand is located, because it is what narrows the models
      // when the brand changes.
      TPantallaModelos pantalla(ctx, marcas.t(), modelos.t());
      if (actual > 0) {
        // The model's make first: choosing it filters its models.
        calc::TConsulta q(ctx, calc::TBase::Principal,
                          {"Select CodMarca Into Memory DbMarca from Modelos", "Where Codigo = :c"});
        q.Param("c").SetAsInteger(actual);
        q.Abrir();
        // A code with no model row moves neither table, and the window opens where the tables
        // already stand.
        if (!q.q().IsEmpty()) marcas->Locate("CODIGO", calc::Entero(q.Campo("CODMARCA")));
        situar(modelos.t());
      }
      // Read after all the positioning, so that moving to the current record does not itself count
      // as a choice.
      const int al_abrir = CodigoActual(modelos.t());
      {
        TFormModelos ventana(pantalla, owner);
        ventana.ShowModal();
      }
      return elegido(al_abrir, CodigoActual(modelos.t()));
    }
    case TCatalogoVehiculo::Empresa: {
      calc::TTabla tabla(ctx, calc::TBase::Principal, "Empresas");
      situar(tabla.t());
      const int al_abrir = CodigoActual(tabla.t());
      {
        catalogos::TListaCatalogo lista(ctx, catalogos::Catalogo(catalogos::TCatalogo::Empresas), tabla.t());
        catalogos::AbrirListaCatalogo(lista, ctx.estado->RutaConfigIni(), owner);
      }
      return elegido(al_abrir, CodigoActual(tabla.t()));
    }
    case TCatalogoVehiculo::Propietario:
      // `actual` is not used for owners, and the result follows AbrirPropietariosAuxiliar's own
      // rule.
      return AbrirPropietariosAuxiliar(ctx, owner);
    case TCatalogoVehiculo::Tipo:
    case TCatalogoVehiculo::Marca:
    case TCatalogoVehiculo::Localizacion:
      break;
  }
  // Only type, brand and location get this far, so the last branch stands for location. A new
  // enumerator that breaks out of the switch would open the locations list.
  const TCatalogoVehi lista_vehi = catalogo == TCatalogoVehiculo::Tipo    ? TCatalogoVehi::TipoVehi
                                   : catalogo == TCatalogoVehiculo::Marca ? TCatalogoVehi::Marcas
                                                                          : TCatalogoVehi::LocaVehi;
  calc::TTabla tabla(ctx, calc::TBase::Principal, CatalogoVehi(lista_vehi).tabla);
  situar(tabla.t());
  const int al_abrir = CodigoActual(tabla.t());
  {
    TListaCatalogoVehi lista(ctx, lista_vehi, tabla.t());
    TFormCatalogoVehi ventana(lista, owner);
    ventana.ShowModal();
  }
  return elegido(al_abrir, CodigoActual(tabla.t()));
}

// Serves both the main window and the pickers. `bases` decides whose tables are used, and `elegir`
// only whether the auxiliary table mode is on; the result is worked out the same way in either
// case.
int AbrirCatalogoEqui(const calc::CalcContext& ctx, app::shell::TBasesDatos* bases, equipos::TCatalogoEqui catalogo,
                      int actual, int marca, bool elegir, QWidget* owner) {
  // An optional at function level keeps the mode active until the return, which a local declared
  // inside the `if` would not do.
  std::optional<app::shell::TModoTablaAuxiliar> modo;
  if (elegir) modo.emplace(*ctx.estado);
  const TCatalogoVehi c = CatalogoDeEqui(catalogo);
  if (c == TCatalogoVehi::ModelosEqui) {
    TTablaCatalogoEqui marcas(ctx, bases, "MarcasEqui");
    TTablaCatalogoEqui modelos(ctx, bases, "ModelosEqui");
    TPantallaModelos pantalla(ctx, *marcas, *modelos, TCatalogoVehi::MarcasEqui);
    // The model's brand first (choosing it filters its models), else the
    // brand given.
    const int de_modelo = actual > 0 ? MarcaDeModeloEqui(ctx, actual) : 0;
    // The model's own brand wins over `marca`. With model 14 of brand 3 and `marca` 8, the brands
    // go to 3; with no model they go to 8; with neither they stay put.
    if (const int situar = de_modelo > 0 ? de_modelo : marca; situar > 0) marcas->Locate("CODIGO", situar);
    // Must follow the brand, since locating the brand filters the models and could move the row
    // chosen here.
    if (actual > 0) modelos->Locate("CODIGO", actual);
    const int al_abrir = CodigoActual(*modelos);
    {
      TFormModelos ventana(pantalla, owner);
      ventana.ShowModal();
    }
    return Elegido(al_abrir, CodigoActual(*modelos));
  }
  TTablaCatalogoEqui tabla(ctx, bases, CatalogoVehi(c).tabla);
  // The index is set before the row is located and read, so the opening row is taken in the order
  // the list will show.
  if (c == TCatalogoVehi::LocaEqui) tabla->SetIndexName("Orden_Loca");
  if (actual > 0) tabla->Locate("CODIGO", actual);
  const int al_abrir = CodigoActual(*tabla);
  {
    TListaCatalogoVehi lista(ctx, c, *tabla);
    TFormCatalogoVehi ventana(lista, owner);
    ventana.ShowModal();
  }
  return Elegido(al_abrir, CodigoActual(*tabla));
}

// Registers the opener under the key and signature declared by the machine module, so that it can
// be called without including these forms. Any change to AbrirCatalogoEqui's parameters must be
// matched in TCatalogoEquiFirma.
void RegistrarCatalogosEqui(app::shell::TRegistroModulos& registro) {
  registro.Ventana<equipos::TCatalogoEquiFirma>(equipos::kCatalogoEqui, AbrirCatalogoEqui);
}

}  // namespace vehicles::forms
