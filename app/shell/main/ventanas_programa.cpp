#include "app/shell/main/ventanas_programa.h"

#include "app/calc/caducidad_controles.h"
#include "app/catalogues/forms/aperturas.h"
#include "app/shell/main/servicios_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/maintenance/forms/form_intervalos_mantto.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/warehouse/forms/abrir_almacen.h"
#include "common/excepciones.h"

namespace app::shell::programa {
namespace {

// A window that cannot open (a table that does not open, say) is reported
// as every error is, and the main window goes on.
void Protegido(const std::function<void()>& abrir) {
  common::EjecutarProtegido([&] {
    abrir();
    return true;
  });
}

}  // namespace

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
  std::vector<TGridAbierto> Grids() const override { return {}; }

 private:
  calc::CalcContext ctx_;
  QPointer<warehouse::TFormAlmacenRepu> pagina_;
};

// The maintenance and the maintenance intervals pages: created once in
// their tab sheets for the vehicle current in the main window's vehicle
// list, shown again later.
class TVentanasPrograma::TPaginaMantto : public IPaginaModulo {
 public:
  TPaginaMantto(TPrograma& programa, const calc::CalcContext& ctx, bool intervalos)
      : programa_(programa), ctx_(ctx), intervalos_(intervalos) {}
  void Mostrar(QWidget* hoja) override {
    auto vehiculo = [this] { return VehiculoActual(); };
    const QString ini = programa_.Estado.RutaConfigIni();
    if (intervalos_) {
      common::MostrarPagina(pagina_intervalos_, hoja, "Intervalos de mantenimiento",
                            "No se ha podido crear la ventana de Intervalos de mantenimiento", ctx_, ini, vehiculo);
    } else {
      common::MostrarPagina(pagina_, hoja, "Mantenimiento", "No se ha podido crear la ventana de Mantenimiento", ctx_,
                            ini, vehiculo);
    }
  }
  std::vector<TGridAbierto> Grids() const override { return {}; }

 private:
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

TVentanasPrograma::TVentanasPrograma(TPrograma& programa, QWidget* owner, std::function<void()> refrescar_avisos)
    : programa_(programa),
      owner_(owner),
      refrescar_avisos_(std::move(refrescar_avisos)),
      ctx_(programa.Bases.Nombres(), programa.Estado),
      almacen_(std::make_unique<TPaginaAlmacen>(ctx_)),
      mantto_(std::make_unique<TPaginaMantto>(programa, ctx_, false)),
      intervalos_(std::make_unique<TPaginaMantto>(programa, ctx_, true)) {}

TVentanasPrograma::~TVentanasPrograma() = default;

IPaginaModulo* TVentanasPrograma::Pagina(std::uint8_t modulo) {
  if (modulo == modulo::kMantenimiento) return mantto_.get();
  if (modulo == modulo::kIntervalos) return intervalos_.get();
  return modulo == modulo::kAlmacen ? almacen_.get() : nullptr;
}

bool TVentanasPrograma::AbrirCatalogo(TCatalogo catalogo) {
  const std::optional<catalogos::TCatalogo> lista = CatalogoDeAccion(catalogo);
  if (!lista) return false;
  Protegido([&] { catalogos::forms::AbrirCatalogo(ctx_, programa_.Bases, *lista, owner_); });
  return true;
}

bool TVentanasPrograma::MostrarAviso(TAccionAviso aviso) {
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
    if (catalogos::forms::AbrirPersonal(ctx_, programa_.Bases, owner_))
      RefrescarTablasEscritas(programa_.Bases, calc::CaducidadEpi(ctx_, 0, false));
  });
  return true;
}

}  // namespace app::shell::programa
