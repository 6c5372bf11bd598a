/*
 * Registers the vehicle page, its main window actions, the catalogue lists and two windows with
 * the module registry. The page object is a light wrapper: its form is built on the first show, so
 * the actions have to work with and without a form. Crear gives the form callbacks that lead back
 * into the wrapper, so the form and the main window share the same editor and deletion code. Both
 * sides work on the one TblMatriculas table and its current row. The form has to exist before its
 * state is registered, and the registration has to go before the form does.
 */
#include "app/vehicles/forms/registro_vehiculos.h"

#include <QPointer>
#include <memory>
#include <optional>

#include "app/calc/prox_mantto_vehiculo.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/gridconfig/seleccion_pagina.h"
#include "app/lists/config_grid.h"
#include "app/lists/entorno_programa.h"
#include "app/lists/forms/disposicion_rejilla.h"
#include "app/lists/forms/rejilla_tdbgrid.h"
#include "platform/grid/db_grid.h"
#include "app/lists/servicios_listas.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"
#include "app/vehicles/forms/form_ed_vehiculo.h"
#include "app/vehicles/forms/form_eliminar_vehi.h"
#include "app/vehicles/forms/form_filtro_vehi.h"
#include "app/vehicles/forms/form_histo_dotacion_lista.h"
#include "app/vehicles/eliminar_filtro_vehiculos.h"
#include "app/vehicles/forms/form_vehiculos.h"
#include "app/vehicles/ventanas_vehiculos.h"
#include "common/buscar_texto.h"
#include "common/vista_previa.h"

namespace vehicles::forms {
namespace {

using app::shell::TEntornoModulos;

// The vehicles page: created once in its tab sheet (the placeholder list
// there is hidden), registered with the list services under its page code
// while it exists, shown again later.
class TPaginaModuloVehiculos : public app::shell::IPaginaModulo {
 public:
  explicit TPaginaModuloVehiculos(const TEntornoModulos& entorno)
      : programa_(entorno.Programa),
        ctx_(app::lists::ContextoPrograma(entorno.Programa)),
        refrescar_avisos_(entorno.RefrescarAvisos) {}
  ~TPaginaModuloVehiculos() override {
    // The registration refers to the page state, which is a member of the form, so it is dropped
    // while the form still exists. The delete does nothing if the form is already gone, as the
    // QPointer is null by then.
    registro_.reset();
    delete pagina_.data();
  }

  void Mostrar(QWidget* hoja) override {
    // A form that was destroyed in the meantime leaves pagina_ null, so the next show builds a new
    // one in the given sheet.
    if (pagina_ == nullptr) Crear(hoja);
    if (pagina_ != nullptr) pagina_->MostrarComoPagina();
  }
  std::vector<app::shell::TGridAbierto> Grids() const override {
    if (pagina_ == nullptr) return {};
    return pagina_->GridsAbiertos();
  }

  // The vehicle editor (1 add, 2 edit the current vehicle); after an
  // accepted edit the vehicle table shows what was saved.
  TResultadoEditorVehiculo Editar(int modo, QWidget* owner) {
    engine::TEngineTable& matriculas = programa_.Bases.Tabla("TblMatriculas");
    // The tests run left to right, so the field is read only from an open table with a row. Mode 2
    // on the vehicle with CODIGO 37 gives 37; mode 1, a closed table or an empty one gives 0.
    const int codigo = modo == 2 && matriculas.Active() && !matriculas.IsEmpty()
                           ? calc::Entero(matriculas.FieldByName("CODIGO"))
                           : 0;
    const TResultadoEditorVehiculo r = AbrirEditorVehiculo(ctx_, modo, codigo, owner);
    if (r.aceptado && matriculas.Active()) {
      matriculas.Refresh();
      // The reload mostly stays on the vehicle: no search then (over a
      // network it costs a few requests and the page's details once more).
      const bool en_el = !matriculas.IsEmpty() && calc::Entero(matriculas.FieldByName("CODIGO")) == r.codigo;
      // Needed mainly after an add: with the cursor on vehicle 37 and r.codigo 58, this moves it
      // to 58. A code of 0 names no vehicle and is not searched for.
      if (r.codigo > 0 && !en_el) matriculas.Locate("CODIGO", engine::TValue(r.codigo));
    }
    return r;
  }

  // The main window's vehicle actions: through the page when it exists (its
  // rights, messages and refresh), else the editor alone.
  void EditarDesdePrincipal(int modo, QWidget* owner) {
    if (pagina_ == nullptr) {
      Editar(modo, owner);
    } else if (modo == 1) {
      // The form got Editar as its EditarVehiculo link, so the wrapper's editor code serves this
      // route too. Any mode other than 1 counts as an edit here.
      pagina_->Pagina().AccionAnadirMatri();
    } else {
      pagina_->Pagina().AccionEditarMatri();
    }
  }

  // The deletion by criteria; the page (when it exists) shows what each run
  // selects and refreshes after it.
  void Eliminar(QWidget* owner) {
    engine::TEngineTable& matriculas = programa_.Bases.Tabla("TblMatriculas");
    // The dialog reads the current vehicle's code through the callback when it needs it, so it
    // gets the row the cursor is on at that moment. The captured reference holds because ShowModal
    // ends before this method does.
    TFormFiltroEliminaMatri dialogo(
        ctx_, matriculas, [&matriculas] { return calc::Entero(matriculas.FieldByName("CODIGO")); }, owner);
    dialogo.Dialogo().MuestraNumRegistros = [this] {
      if (pagina_ != nullptr) pagina_->Pagina().MuestraNumRegistros();
    };
    dialogo.Dialogo().TrasEliminar = refrescar_avisos_;
    dialogo.ShowModal();
    // Runs however the dialog was closed, since the result of ShowModal is not looked at.
    if (pagina_ != nullptr) pagina_->Pagina().Refrescar();
  }

  bool Filtrar(QWidget* owner) {
    engine::TEngineTable& matriculas = programa_.Bases.Tabla("TblMatriculas");
    if (!AbrirFiltroVehiculos(ctx_, &matriculas, owner)) return false;
    // Reached only when the filter dialog returned true. The form's own Filtrar link opens the
    // same dialog without this step.
    if (pagina_ != nullptr) pagina_->Pagina().TrasFiltrar();
    return true;
  }

  // The main window's "Eliminar Filtro": through the page when it exists
  // (its caption, count and hint follow).
  void EliminarFiltro() {
    if (pagina_ != nullptr) {
      pagina_->Pagina().AccionEliminarFiltroEmpre();
      return;
    }
    EliminarFiltroVehiculos(programa_.Estado, programa_.Bases.Tabla("TblMatriculas"));
    // Calling an empty std::function throws, so the callback is tested first.
    if (refrescar_avisos_) refrescar_avisos_();
  }

 private:
  // Looked up again on each use and may be null; both callers test for that.
  static app::lists::TServiciosListas* Listas() {
    return app::shell::Registro().Objeto<app::lists::TServiciosListas>();
  }

  void Crear(QWidget* hoja) {
    // Must run before the form is embedded, or the form would be hidden along with the
    // placeholders. Hiding the direct children is enough, as nested widgets disappear with their
    // parent.
    for (QWidget* marcador : hoja->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) marcador->hide();
    app::shell::TBasesDatos& bases = programa_.Bases;
    TFuentesPagina fuentes;
    fuentes.Matriculas = &bases.Tabla("TblMatriculas");
    // A null source is accepted by the form: it makes its own for the vehicles, and leaves out the
    // detail grid whose source is missing.
    fuentes.FuenteMatriculas = bases.FormDatos.BuscarFuente("DSMatriculas");
    fuentes.CombusVehi = bases.FormDatos.BuscarFuente("DsCombusVehi");
    fuentes.ConductorVehi = bases.FormDatos.BuscarFuente("DsConductorVehi");
    fuentes.Dotacion = bases.FormDatos.BuscarFuente("DsDotacion");
    fuentes.RepuMatri = bases.FormDatos.BuscarFuente("DsRepuMatri");
    engine::TEngineTable& matriculas = *fuentes.Matriculas;
    VehiclesPage::TEnlaces e;
    e.RefrescarMatriculas = [](const app::lists::TCriteriosPagina& c) {
      if (app::lists::TServiciosListas* listas = Listas()) listas->RefrescarMatriculas(c);
    };
    // pagina_ is still null while the links are being filled in. They capture this and read
    // pagina_ when they run, by which time the form exists.
    e.Filtrar = [this] { return AbrirFiltroVehiculos(ctx_, &programa_.Bases.Tabla("TblMatriculas"), pagina_); };
    e.Eliminar = [this] { Eliminar(pagina_); };
    e.EditarVehiculo = [this](int modo) {
      const TResultadoEditorVehiculo r = Editar(modo, pagina_);
      return VehiclesPage::TEnlaces::TEdicion{r.aceptado, r.km_anteriores, r.km_actuales};
    };
    // Capturing the local reference binds to the table itself, so the link stays valid after Crear
    // returns. Without the search form the answer is false, as for a search without a match.
    e.Buscar = [&matriculas](int modo, const QString& titulo) {
      return common::FormBuscarTexto != nullptr && common::FormBuscarTexto->Buscar(matriculas, modo, titulo);
    };
    e.ElegirColumnas = [this] {
      const app::gridconfig::TPeticionGrid peticion =
          kit::PeticionColumnas(PeticionColumnasVehi(), QStringLiteral("GridVehi"), programa_.Estado);
      const app::lists::TConexion local = app::lists::ConexionLocal(programa_.Bases.Nombres());
      return app::gridconfig::OcultarVisualizarColumnas(pagina_->DisposicionVehi().Rejilla(), peticion,
                                                        app::lists::TConfigGrid(local), local, programa_.Estado,
                                                        pagina_);
    };
    e.RefrescarAvisos = refrescar_avisos_;
    // The calculation runs first, for this one vehicle and with the vehicle filter in force at the
    // time of the call; its result is then passed on to refresh the tables.
    e.RecalcularAvisosVehiculo = [this](int vehiculo) {
      app::lists::RefrescarTablasEscritas(
          programa_.Bases, calc::CalcularProxManttoVehiculo(ctx_, vehiculo, true, programa_.Estado.FiltroVehiculos));
    };
    // Created without an owner, so the wrapper's destructor deletes it. The links are moved into
    // the form and e must not be used afterwards.
    pagina_ = new TFormMatriculas(ctx_, fuentes, std::move(e));
    // Without the list services the form still opens, but its state is not registered.
    if (app::lists::TServiciosListas* listas = Listas())
      registro_ = std::make_unique<app::lists::TRegistroPagina>(listas->Paginas, kPaginaVehiculos,
                                                                pagina_->EstadoPagina());
    pagina_->IncrustarEn(hoja);
  }

  app::shell::TPrograma& programa_;
  calc::CalcContext ctx_;
  std::function<void()> refrescar_avisos_;
  // Becomes null by itself when the form is destroyed, which is why a null test is enough
  // throughout this class to tell whether the form exists.
  QPointer<TFormMatriculas> pagina_;
  std::unique_ptr<app::lists::TRegistroPagina> registro_;
};

// The vehicle catalogue list behind a catalogue action; none for the others.
std::optional<TListaVehi> ListaVehiDeAccion(app::shell::TCatalogo catalogo) {
  using C = app::shell::TCatalogo;
  using L = TListaVehi;
  switch (catalogo) {
    case C::Marcas: return L::Marcas;
    case C::Modelos: return L::Modelos;
    case C::LocaVehi: return L::LocaVehi;
    case C::TipoVehi: return L::TipoVehi;
    case C::Propietarios: return L::Propietarios;
    case C::EmpreServ: return L::EmpreServ;
    default: return std::nullopt;
  }
}

// Gives null when the environment has no page lookup, when the lookup finds nothing, or when the
// page is of another type. Callers must test the result.
TPaginaModuloVehiculos* PaginaVehiculosDe(const TEntornoModulos& e) {
  return e.Pagina ? dynamic_cast<TPaginaModuloVehiculos*>(e.Pagina(kPaginaVehiculos)) : nullptr;
}

}  // namespace

void RegistrarVehiculos(app::shell::TRegistroModulos& registro) {
  // When the registry refuses the module, nothing below is registered, including the catalogues
  // and the windows.
  if (!registro.Modulo("vehicles")) return;
  // Makes the wrapper alone; the form waits for the first Mostrar.
  registro.Pagina(kPaginaVehiculos, [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloVehiculos>(e); });
  // Modes 1 and 2 are the editor's own. Mode 3 exists only in this table, where it selects the
  // deletion dialog, and never reaches Editar.
  const std::pair<const char*, int> ediciones[] = {
      {"AccionAnadirMatri", 1}, {"AccionEditarMatri", 2}, {"AccionEliminarMatri", 3}};
  // Each handler keeps its own copy of the mode, because the table is local and is gone by the
  // time the handlers run.
  for (const auto& [nombre, modo] : ediciones)
    registro.Accion(nombre, [modo](const TEntornoModulos& e) {
      TPaginaModuloVehiculos* pagina = PaginaVehiculosDe(e);
      if (pagina == nullptr) return false;
      if (modo == 3) {
        pagina->Eliminar(e.Principal);
      } else {
        pagina->EditarDesdePrincipal(modo, e.Principal);
      }
      return true;
    });
  // The history screens' archived-vehicle filter ("Filtro", "Eliminar
  // Filtro" of their vehicle lists); the screens read it again afterwards.
  registro.Accion("AccionFiltroHistoMatri", [](const TEntornoModulos& e) {
    AbrirFiltroHistoVehiculos(app::lists::ContextoPrograma(e.Programa), e.Principal);
    return true;
  });
  registro.Accion("AccionEliminarFiltroHistoMatri", [](const TEntornoModulos& e) {
    EliminarFiltroHistoVehiculos(e.Programa.Estado.RutaConfigIni());
    return true;
  });
  // Reads the stored criteria each time it is asked, so the action follows a filter set or cleared
  // since the last call.
  registro.Habilitada("AccionEliminarFiltroHistoMatri", [](const TEntornoModulos& e) {
    return LeerCriteriosHistoVehi(e.Programa.Estado.RutaConfigIni()).Establecido();
  });
  registro.Accion("AccionFiltroMatri", [](const TEntornoModulos& e) {
    TPaginaModuloVehiculos* pagina = PaginaVehiculosDe(e);
    if (pagina == nullptr) return false;
    // The result is ignored: the action counts as handled even if the user cancels the dialog.
    pagina->Filtrar(e.Principal);
    return true;
  });
  registro.Accion("AccionEliminarFiltroMatri", [](const TEntornoModulos& e) {
    TPaginaModuloVehiculos* pagina = PaginaVehiculosDe(e);
    if (pagina == nullptr) return false;
    pagina->EliminarFiltro();
    return true;
  });
  // The column chooser of the main window's vehicle panel.
  registro.Accion("AccionOcultarColumnasMatri", [](const TEntornoModulos& e) {
    // Found by object name among the main window's descendants; without a main window or that grid
    // the action returns false.
    auto* grid = e.Principal != nullptr ? e.Principal->findChild<platform::grid::TDBGrid*>("GridMatri") : nullptr;
    if (grid == nullptr) return false;
    app::gridconfig::TPeticionGrid peticion;
    peticion.ModuloActual = 0;
    peticion.Bandera = "fConfigGridMatri";
    peticion.Rejilla = "GridMatri";
    const app::lists::TConexion local = app::lists::ConexionLocal(e.Programa.Bases.Nombres());
    app::lists::TRejillaTDBGrid rejilla(*grid, QStringLiteral("GridMatri"));
    app::gridconfig::OcultarVisualizarColumnas(rejilla, peticion, app::lists::TConfigGrid(local), local,
                                               e.Programa.Estado, e.Principal);
    return true;
  });
  registro.Ventana<TFormEmpreServFirma>(
      kFormEmpreServ, [](const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, QWidget* owner) {
        AbrirCatalogoVehi(ctx, bases, TListaVehi::EmpreServ, owner);
      });
  registro.Ventana<TInformeListaDotacionFirma>(kInformeListaDotacion,
                                              [](const calc::CalcContext& ctx, const std::string& indice) {
                                                ImprimirListaDotacion(ctx, indice, [](platform::report::Report& r) {
                                                  common::MostrarVistaPrevia(r, true, true);
                                                });
                                              });
  // A catalogue added here also needs a case in ListaVehiDeAccion, since the optional is
  // dereferenced without a test. The list is worked out at registration, and each handler stores
  // its own.
  for (const app::shell::TCatalogo catalogo :
       {app::shell::TCatalogo::Marcas, app::shell::TCatalogo::Modelos, app::shell::TCatalogo::LocaVehi,
        app::shell::TCatalogo::TipoVehi, app::shell::TCatalogo::Propietarios, app::shell::TCatalogo::EmpreServ})
    registro.Catalogo(catalogo, [lista = *ListaVehiDeAccion(catalogo)](const TEntornoModulos& e) {
      AbrirCatalogoVehi(app::lists::ContextoPrograma(e.Programa), e.Programa.Bases, lista, e.Principal);
      return true;
    });
  RegistrarCatalogosEqui(registro);
}

}  // namespace vehicles::forms
