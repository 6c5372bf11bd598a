#include "app/shell/main/ventanas_programa.h"

#include "app/calc/caducidad_controles.h"
#include "app/catalogues/forms/aperturas.h"
#include "app/shell/main/servicios_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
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
  std::vector<TGridAbierto> Grids() const override { return {}; }

 private:
  calc::CalcContext ctx_;
  QPointer<warehouse::TFormAlmacenRepu> pagina_;
};

TVentanasPrograma::TVentanasPrograma(TPrograma& programa, QWidget* owner, std::function<void()> refrescar_avisos)
    : programa_(programa),
      owner_(owner),
      refrescar_avisos_(std::move(refrescar_avisos)),
      ctx_(programa.Bases.Nombres(), programa.Estado),
      almacen_(std::make_unique<TPaginaAlmacen>(ctx_)) {}

TVentanasPrograma::~TVentanasPrograma() = default;

IPaginaModulo* TVentanasPrograma::Pagina(std::uint8_t modulo) {
  return modulo == modulo::kAlmacen ? almacen_.get() : nullptr;
}

bool TVentanasPrograma::AbrirCatalogo(TCatalogo catalogo) {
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
