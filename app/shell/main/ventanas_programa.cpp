/*
 * Connects the actions of the main window to the module windows. One object holds a CalcContext
 * built from the program's database names and state, and each page object keeps its own copy.
 * Pagina gives the page object for a module code, and that object builds its window the first time
 * Mostrar is called. The other actions translate the shell's action value into what the target
 * list expects and open the window inside Protegido. Their bool says whether the action is handled
 * here, not whether the user accepted anything. The refrescar_avisos callback is passed along so
 * that changes reach the main window's notices.
 */
#include "app/shell/main/ventanas_programa.h"

#include <QLabel>

#include "app/calc/caducidad_controles.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "app/catalogues/forms/aperturas.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/gridconfig/seleccion_pagina.h"
#include "app/lists/forms/disposicion_rejilla.h"
#include "app/lists/servicios_listas.h"
#include "app/maintenance/forms/form_dialogos_historico_mantto.h"
#include "app/maintenance/forms/form_filtro_informe_mantto.h"
#include "app/maintenance/forms/form_intervalos_mantto.h"
#include "app/maintenance/forms/form_lineas_mantto_tareas.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/maintenance/forms/form_pendiente.h"
#include "app/shell/main/servicios_programa.h"
#include "app/shell/forms/form_principal.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/vehicles/forms/form_ed_vehiculo.h"
#include "app/vehicles/forms/form_eliminar_vehi.h"
#include "app/vehicles/forms/form_filtro_vehi.h"
#include "app/vehicles/forms/form_vehiculos.h"
#include "app/warehouse/forms/abrir_almacen.h"
#include "app/warehouse/forms/catalogos_almacen.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "common/buscar_texto.h"
#include "common/excepciones.h"

namespace app::shell::programa {
namespace {

// A window that cannot open (a table that does not open, say) is reported
// as every error is, and the main window goes on.
void Protegido(const std::function<void()>& abrir) {
  // The result of EjecutarProtegido is dropped, so callers cannot tell a window that failed from
  // one that closed normally, and the actions below report both as handled.
  common::EjecutarProtegido([&] {
    abrir();
    return true;
  });
}

}  // namespace

// Vehicle lists and the two maintenance task lists also give nullopt; AbrirCatalogo tests for
// those before it asks here, so nullopt at that point means the action is not handled.
std::optional<catalogos::TCatalogo> CatalogoDeAccion(TCatalogo catalogo) {
  using C = catalogos::TCatalogo;
  switch (catalogo) {
    case TCatalogo::Cargos: return C::Cargos;
    case TCatalogo::Descuentos: return C::Descuentos;
    case TCatalogo::Impuestos: return C::Impuestos;
    case TCatalogo::GruposRepu: return C::GruposRepu;
    case TCatalogo::Proveedores: return C::Proveedores;
    case TCatalogo::Talleres: return C::Talleres;
    case TCatalogo::Empresas: return C::Empresas;
    case TCatalogo::EquiposEpi: return C::EquiposEpi;
    case TCatalogo::Combustibles: return C::TiposCombustible;
    default: return std::nullopt;
  }
}

std::optional<vehicles::forms::TListaVehi> ListaVehiDeAccion(TCatalogo catalogo) {
  using L = vehicles::forms::TListaVehi;
  switch (catalogo) {
    case TCatalogo::Marcas: return L::Marcas;
    case TCatalogo::Modelos: return L::Modelos;
    case TCatalogo::LocaVehi: return L::LocaVehi;
    case TCatalogo::TipoVehi: return L::TipoVehi;
    case TCatalogo::Propietarios: return L::Propietarios;
    case TCatalogo::EmpreServ: return L::EmpreServ;
    default: return std::nullopt;
  }
}

std::optional<calc::TDocumentoPersonal> DocumentoDeAviso(TAccionAviso aviso) {
  using D = calc::TDocumentoPersonal;
  switch (aviso) {
    case TAccionAviso::CaducaPerConducir: return D::PermisoConducir;
    case TAccionAviso::CaducaTarConductor: return D::TarjetaTacografo;
    case TAccionAviso::CaducaDesTar: return D::DescargaTarjeta;
    case TAccionAviso::CaducaPuntosCon: return D::PuntosCarne;
    case TAccionAviso::CaducaCap: return D::Cap;
    case TAccionAviso::CaducaContrato: return D::Contrato;
    case TAccionAviso::CaducaAdr: return D::Adr;
    default: return std::nullopt;
  }
}

// The warehouse page: created once in its tab sheet, shown again later.
class TVentanasPrograma::TPaginaAlmacen : public IPaginaModulo {
 public:
  explicit TPaginaAlmacen(const calc::CalcContext& ctx) : ctx_(ctx) {}
  void Mostrar(QWidget* hoja) override { warehouse::MostrarPaginaAlmacen(pagina_, hoja, ctx_); }
  std::vector<TGridAbierto> Grids() const override { return warehouse::GridsAbiertosAlmacen(pagina_); }

 private:
  calc::CalcContext ctx_;
  // A QPointer turns null by itself when Qt destroys the window, so a later look at it finds no
  // page instead of a dangling pointer.
  QPointer<warehouse::TFormAlmacenRepu> pagina_;
};

// The vehicles page: created once in its tab sheet (the placeholder list
// there is hidden), registered with the list services under its page code
// while it exists, shown again later.
class TVentanasPrograma::TPaginaVehiculos : public IPaginaModulo {
 public:
  TPaginaVehiculos(TPrograma& programa, const calc::CalcContext& ctx, std::function<void()> refrescar_avisos)
      : programa_(programa), ctx_(ctx), refrescar_avisos_(std::move(refrescar_avisos)) {}
  // The registration was built from the page's own state, so it has to go before the page. Waiting
  // for the member destructors would be too late, because the page is deleted in this body.
  // Deleting a null pagina_ does nothing.
  ~TPaginaVehiculos() override {
    registro_.reset();
    delete pagina_.data();
  }

  void Mostrar(QWidget* hoja) override {
    if (pagina_ == nullptr) Crear(hoja);
    if (pagina_ != nullptr) pagina_->Refrescar();
  }
  std::vector<TGridAbierto> Grids() const override {
    if (pagina_ == nullptr) return {};
    return pagina_->GridsAbiertos();
  }
  vehicles::forms::TFormMatriculas* Ventana() const { return pagina_; }

  // The vehicle editor (1 add, 2 edit the current vehicle); after an
  // accepted edit the vehicle table shows what was saved.
  vehicles::TResultadoEditorVehiculo Editar(int modo, QWidget* owner) {
    engine::TEngineTable& matriculas = programa_.Bases.Tabla("TblMatriculas");
    // Only mode 2 on an open, non-empty table passes a code: with the cursor on CODIGO 15 the
    // editor gets 15, while mode 1, a closed table or an empty one gives 0.
    const int codigo = modo == 2 && matriculas.Active() && !matriculas.IsEmpty()
                           ? calc::Entero(matriculas.FieldByName("CODIGO"))
                           : 0;
    const vehicles::TResultadoEditorVehiculo r = vehicles::AbrirEditorVehiculo(ctx_, modo, codigo, owner);
    if (r.aceptado && matriculas.Active()) {
      // Refresh comes first so that a newly added vehicle is among the rows when Locate looks for
      // its code. With a code of 0 the cursor is left where Refresh put it.
      matriculas.Refresh();
      if (r.codigo > 0) matriculas.Locate("CODIGO", engine::TValue(r.codigo));
    }
    return r;
  }

  // The main window's vehicle actions: through the page when it exists (its
  // rights, messages and refresh), else the editor alone.
  void EditarDesdePrincipal(int modo, QWidget* owner) {
    // pagina_ is null until the vehicles tab is first shown. Only modes 1 and 2 arrive from
    // EditarVehiculo, so the last branch is mode 2.
    if (pagina_ == nullptr) {
      Editar(modo, owner);
    } else if (modo == 1) {
      pagina_->Pagina().AccionAnadirMatri();
    } else {
      pagina_->Pagina().AccionEditarMatri();
    }
  }

  // The deletion by criteria; the page (when it exists) shows what each run
  // selects and refreshes after it.
  void Eliminar(QWidget* owner) {
    engine::TEngineTable& matriculas = programa_.Bases.Tabla("TblMatriculas");
    // The lambda reads CODIGO when the dialog calls it, so it gives the row that is current at
    // that moment and not the one current when the dialog opened.
    vehicles::forms::TFormFiltroEliminaMatri dialogo(
        ctx_, matriculas, [&matriculas] { return calc::Entero(matriculas.FieldByName("CODIGO")); }, owner);
    dialogo.Dialogo().MuestraNumRegistros = [this] {
      if (pagina_ != nullptr) pagina_->Pagina().MuestraNumRegistros();
    };
    dialogo.Dialogo().TrasEliminar = refrescar_avisos_;
    dialogo.ShowModal();
    if (pagina_ != nullptr) pagina_->Pagina().Refrescar();
  }

  bool Filtrar(QWidget* owner) {
    engine::TEngineTable& matriculas = programa_.Bases.Tabla("TblMatriculas");
    if (!vehicles::forms::AbrirFiltroVehiculos(ctx_, &matriculas, owner)) return false;
    if (pagina_ != nullptr) pagina_->Pagina().TrasFiltrar();
    return true;
  }

 private:
  // Gives null when the program's list services are absent or of another class; the callers then
  // skip the list refresh or the page registration.
  lists::TServiciosListas* Listas() const {
    auto* listas = dynamic_cast<TServiciosListasPrograma*>(programa_.Servicios.Listas.get());
    return listas != nullptr ? &listas->Listas() : nullptr;
  }

  void Crear(QWidget* hoja) {
    // Hides what the tab sheet holds now. It has to run before IncrustarEn, or the new page would
    // be among the children hidden.
    for (QWidget* marcador : hoja->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) marcador->hide();
    TBasesDatos& bases = programa_.Bases;
    vehicles::forms::TFuentesPagina fuentes;
    // Tabla throws when the component is missing, which ends Crear before pagina_ is set, so the
    // next Mostrar tries again. BuscarFuente gives null instead, and that null goes on to the
    // page.
    fuentes.Matriculas = &bases.Tabla("TblMatriculas");
    fuentes.FuenteMatriculas = bases.FormDatos.BuscarFuente("DSMatriculas");
    fuentes.CombusVehi = bases.FormDatos.BuscarFuente("DsCombusVehi");
    fuentes.ConductorVehi = bases.FormDatos.BuscarFuente("DsConductorVehi");
    fuentes.Dotacion = bases.FormDatos.BuscarFuente("DsDotacion");
    fuentes.RepuMatri = bases.FormDatos.BuscarFuente("DsRepuMatri");
    engine::TEngineTable& matriculas = *fuentes.Matriculas;
    vehicles::VehiclesPage::TEnlaces e;
    // Links set here capture this, and several read pagina_ when they run, so the page must not
    // outlive this object; the destructor sees to that by deleting it.
    e.RefrescarMatriculas = [this](const lists::TCriteriosPagina& c) {
      if (lists::TServiciosListas* listas = Listas()) listas->RefrescarMatriculas(c);
    };
    e.Filtrar = [this] {
      return vehicles::forms::AbrirFiltroVehiculos(ctx_, &programa_.Bases.Tabla("TblMatriculas"), pagina_);
    };
    e.Eliminar = [this] { Eliminar(pagina_); };
    e.EditarVehiculo = [this](int modo) {
      const vehicles::TResultadoEditorVehiculo r = Editar(modo, pagina_);
      return vehicles::VehiclesPage::TEnlaces::TEdicion{r.aceptado, r.km_anteriores, r.km_actuales};
    };
    // The table belongs to programa_.Bases, so the captured reference outlasts Crear. Without a
    // search window the link answers false.
    e.Buscar = [&matriculas](int modo) {
      return common::FormBuscarTexto != nullptr && common::FormBuscarTexto->Buscar(matriculas, modo, "Matriculas");
    };
    e.ElegirColumnas = [this] {
      gridconfig::TPeticionGrid peticion;
      peticion.ModuloActual = programa_.Estado.ModuloActual;
      peticion.Bandera = "fConfigGridVehi";
      peticion.Rejilla = "GridVehi";
      const lists::TConexion local = lists::ConexionLocal(programa_.Bases.Nombres());
      return gridconfig::OcultarVisualizarColumnas(pagina_->DisposicionVehi().Rejilla(), peticion,
                                                   lists::TConfigGrid(local), local, programa_.Estado, pagina_);
    };
    e.RefrescarAvisos = refrescar_avisos_;
    e.RecalcularAvisosVehiculo = [this](int vehiculo) {
      RefrescarTablasEscritas(programa_.Bases,
                              calc::CalcularProxManttoVehiculo(ctx_, vehiculo, true, programa_.Estado.FiltroVehiculos));
    };
    // The links are moved into the page, so each one has to be set above this line. pagina_ is
    // still null while the constructor runs.
    pagina_ = new vehicles::forms::TFormMatriculas(ctx_, fuentes, std::move(e));
    if (lists::TServiciosListas* listas = Listas())
      registro_ = std::make_unique<lists::TRegistroPagina>(listas->Paginas, vehicles::kPaginaVehiculos,
                                                           pagina_->EstadoPagina());
    pagina_->IncrustarEn(hoja);
  }

  TPrograma& programa_;
  calc::CalcContext ctx_;
  std::function<void()> refrescar_avisos_;
  QPointer<vehicles::forms::TFormMatriculas> pagina_;
  std::unique_ptr<lists::TRegistroPagina> registro_;
};

// The maintenance and the maintenance intervals pages: created once in
// their tab sheets for the vehicle current in the main window's vehicle
// list, shown again later.
class TVentanasPrograma::TPaginaMantto : public IPaginaModulo {
 public:
  // One class serves both tabs: the flag picks the window, and an instance fills just one of its
  // two page pointers.
  TPaginaMantto(TPrograma& programa, const calc::CalcContext& ctx, bool intervalos)
      : programa_(programa), ctx_(ctx), intervalos_(intervalos) {}
  void Mostrar(QWidget* hoja) override {
    // Passed as a function and not as a number, so a window that stays open can ask again after
    // the user moves to another vehicle.
    auto vehiculo = [this] { return VehiculoActual(); };
    const QString ini = programa_.Estado.RutaConfigIni();
    if (intervalos_) {
      common::MostrarPagina(pagina_intervalos_, hoja, "Intervalos de mantenimiento",
                            "No se ha podido crear la ventana de Intervalos de mantenimiento", ctx_, ini, vehiculo);
    } else {
      // Read before MostrarPagina creates the window in pagina_. Read afterwards it would be false
      // on the first showing too, and the reports and history below would never be added; without
      // the test they would be added again on each showing.
      const bool nueva = pagina_.isNull();
      mantto::TFormMantenimiento* pagina = common::MostrarPagina(
          pagina_, hoja, "Mantenimiento", "No se ha podido crear la ventana de Mantenimiento", ctx_, ini, vehiculo);
      if (pagina != nullptr && nueva) {
        mantto::AnadirInformesMantto(*pagina, ctx_);
        mantto::AnadirHistoricoMantto(*pagina, ctx_, ini, vehiculo);
      }
    }
  }
  std::vector<TGridAbierto> Grids() const override { return {}; }

 private:
  // 0 stands for no current vehicle. BuscarTabla is used and not Tabla, so a missing component
  // also gives 0 and does not throw.
  int VehiculoActual() const {
    engine::TEngineTable* vehiculos = programa_.Bases.BuscarTabla("TblMatriculas");
    if (vehiculos == nullptr || !vehiculos->Active() || vehiculos->IsEmpty()) return 0;
    return vehiculos->FieldByName("CODIGO").AsInteger();
  }
  TPrograma& programa_;
  calc::CalcContext ctx_;
  bool intervalos_;
  QPointer<mantto::TFormMantenimiento> pagina_;
  QPointer<mantto::TFormIntervalosMantto> pagina_intervalos_;
};

// Members are built in the order the class declares them, so ctx_ and refrescar_avisos_ must stay
// declared before the pages that copy them. Building the page objects opens no window; that waits
// for Mostrar.
TVentanasPrograma::TVentanasPrograma(TPrograma& programa, QWidget* owner,
                                     std::function<void()> refrescar_avisos)
    : programa_(programa),
      owner_(owner),
      refrescar_avisos_(std::move(refrescar_avisos)),
      ctx_(programa.Bases.Nombres(), programa.Estado),
      almacen_(std::make_unique<TPaginaAlmacen>(ctx_)),
      vehiculos_(std::make_unique<TPaginaVehiculos>(programa, ctx_, refrescar_avisos_)),
      mantto_(std::make_unique<TPaginaMantto>(programa, ctx_, false)),
      intervalos_(std::make_unique<TPaginaMantto>(programa, ctx_, true)) {
  // The warehouse editors' catalogue buttons open the catalogue lists.
  warehouse::FijarAbrirCatalogoAlmacen([this](catalogos::TCatalogo lista, QWidget*, int actual) {
    // Stays 0 if the list cannot open, so the warehouse editor then gets 0 as the chosen code. The
    // list is opened with owner_, not with the widget the editor passes.
    int elegido = 0;
    Protegido([&] { elegido = catalogos::forms::AbrirCatalogo(ctx_, programa_.Bases, lista, owner_, actual); });
    return elegido;
  });
}

// The callback set in the constructor captures this, so it is replaced by an empty one before the
// members go.
TVentanasPrograma::~TVentanasPrograma() { warehouse::FijarAbrirCatalogoAlmacen({}); }

IPaginaModulo* TVentanasPrograma::Pagina(std::uint8_t modulo) {
  if (modulo == modulo::kAlmacen) return almacen_.get();
  if (modulo == modulo::kVehiculos) return vehiculos_.get();
  if (modulo == modulo::kMantenimiento) return mantto_.get();
  if (modulo == modulo::kIntervalos) return intervalos_.get();
  return nullptr;
}

// Mode 1 adds, 2 edits and 3 deletes by criteria; other values return false with nothing opened.
bool TVentanasPrograma::EditarVehiculo(int modo) {
  if (modo == 1 || modo == 2) {
    Protegido([&] { vehiculos_->EditarDesdePrincipal(modo, owner_); });
  } else if (modo == 3) {
    Protegido([&] { vehiculos_->Eliminar(owner_); });
  } else {
    return false;
  }
  return true;
}

// The answer of the vehicle filter is dropped, so a cancelled filter also returns true.
bool TVentanasPrograma::Filtrar(TAccionFiltro filtro) {
  if (filtro != TAccionFiltro::FiltroMatri) return false;
  Protegido([&] { vehiculos_->Filtrar(owner_); });
  return true;
}

// The three groups of actions are tried in turn: maintenance tasks, vehicle lists, general
// catalogues. An action in none of them returns false.
bool TVentanasPrograma::AbrirCatalogo(TCatalogo catalogo) {
  if (catalogo == TCatalogo::TareasMantto || catalogo == TCatalogo::OtrasTareasMantto) {
    Protegido([&] {
      mantto::TFormTareasMantto lista(ctx_,
                                      catalogo == TCatalogo::TareasMantto ? mantto::CatalogoTareasMantto()
                                                                          : mantto::CatalogoOtrasTareasMantto(),
                                      false, owner_);
      lista.ShowModal();
    });
    return true;
  }
  if (const std::optional<vehicles::forms::TListaVehi> vehi = ListaVehiDeAccion(catalogo)) {
    Protegido([&] { vehicles::forms::AbrirCatalogoVehi(ctx_, programa_.Bases, *vehi, owner_); });
    return true;
  }
  const std::optional<catalogos::TCatalogo> lista = CatalogoDeAccion(catalogo);
  if (!lista) return false;
  Protegido([&] { catalogos::forms::AbrirCatalogo(ctx_, programa_.Bases, *lista, owner_); });
  return true;
}

bool TVentanasPrograma::MostrarAviso(TAccionAviso aviso) {
  if (aviso == TAccionAviso::ManttoPdte) {
    Protegido([&] {
      // The maintenance page comes up first when another page is on screen.
      mantto::AbrirManttoPendiente(ctx_, owner_, [this] {
        if (auto* principal = qobject_cast<forms::TFormPrincipal*>(owner_))
          principal->MostrarModulo(modulo::kMantenimiento);
      });
      if (refrescar_avisos_) refrescar_avisos_();
    });
    return true;
  }
  if (aviso == TAccionAviso::StockMinRepu) {
    Protegido([&] { warehouse::MostrarStockMinimo(ctx_, owner_, refrescar_avisos_); });
    return true;
  }
  const std::optional<calc::TDocumentoPersonal> documento = DocumentoDeAviso(aviso);
  if (!documento) return false;
  Protegido([&] { catalogos::forms::AbrirAvisosPersonal(ctx_, programa_.Bases, *documento, owner_); });
  return true;
}

bool TVentanasPrograma::AbrirPersonal() {
  Protegido([&] {
    if (catalogos::forms::AbrirPersonal(ctx_, programa_.Bases, owner_, refrescar_avisos_)) {
      // The notices are computed and the tables refreshed before the main window checks, or it
      // would read the old ones.
      RefrescarTablasEscritas(programa_.Bases, calc::CaducidadEpi(ctx_, 0, false));
      if (refrescar_avisos_) refrescar_avisos_();
    }
  });
  return true;
}

}  // namespace app::shell::programa
