/*
 * Connects the equipment screens to the program: the page with its inner tabs, the filter of
 * archived machines, the catalogues and the pending-maintenance notice. TPaginaModuloEquipos
 * builds the register and works tabs itself and hands the other tabs to openers looked up in the
 * shell's registry by tab name. Windows of other modules are looked up when they are needed, not
 * at registration, so the modules may register in any order. PantallaEquiActual is shared program
 * state that follows the visible tab, and code that opens a modal window over a tab puts it back
 * afterwards.
 */
#include "app/equipment/forms/registro_equipos.h"

#include <QLabel>
#include <QPointer>
#include <map>

#include "app/equipment/forms/form_ed_equipos.h"
#include "app/equipment/forms/form_equipos.h"
#include "app/equipment/forms/form_filtro_equipos.h"
#include "app/equipment/forms/form_histo_trabajos_equi.h"
#include "app/equipment/forms/form_mantto_pdte_equipos.h"
#include "app/equipment/forms/form_trabajos_equi.h"
#include "app/equipment/pagina_equipos.h"
#include "app/equipment/pendientes_equipo.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"
#include "platform/tab_pages.h"

namespace equipos {
namespace {

using app::shell::TEntornoModulos;

// The equipment page: each inner tab's window is made the first time the
// tab shows and shown again later; the page code follows the tab.
class TPaginaModuloEquipos : public app::shell::IPaginaModulo {
 public:
  explicit TPaginaModuloEquipos(const TEntornoModulos& entorno)
      : entorno_(entorno), ctx_(app::lists::ContextoPrograma(entorno.Programa)) {}
  // The Qt parent may already have destroyed these pages; the QPointer is then null and the delete
  // does nothing, so neither is deleted twice.
  ~TPaginaModuloEquipos() override {
    delete equipos_.data();
    delete trabajos_.data();
  }

  void Mostrar(QWidget* hoja) override {
    // The tab control is looked up and connected only on the first successful show; connecting on
    // each show would run MostrarPestana several times per tab change.
    if (pestanas_ == nullptr) {
      pestanas_ = hoja->findChild<platform::TPageControl*>(kPcEquiposEqui);
      if (pestanas_ == nullptr) return;
      QObject::connect(pestanas_, &platform::TPageControl::ActivePageChanged, pestanas_,
                       [this](const QString& nombre) { MostrarPestana(nombre); });
    }
    QString activa = pestanas_->ActivePageName();
    // With no active tab reported, the register tab is shown.
    if (activa.isEmpty()) activa = QStringLiteral("TsEqui25");
    MostrarPestana(activa);
  }

  std::vector<app::shell::TGridAbierto> Grids() const override {
    std::vector<app::shell::TGridAbierto> v;
    if (equipos_ != nullptr) {
      // The callback holds its own QPointer, so saving the columns after the page has gone does
      // nothing.
      QPointer<TFormEquipos> p = equipos_;
      v.push_back({QStringLiteral("GridEquipos"), nullptr, [p] {
                     if (p != nullptr) p->Columnas()->Guardar();
                   }});
    }
    return v;
  }

  TFormEquipos* Equipos() const { return equipos_; }

 private:
  static void Ocultar(QWidget* hoja) {
    // Only direct children are searched, so a label of the same name inside an embedded page is
    // left alone.
    if (auto* pendiente = hoja->findChild<QLabel*>("LblPendiente", Qt::FindDirectChildrenOnly)) pendiente->hide();
  }

  void MostrarPestana(const QString& nombre) {
    QWidget* hoja = pestanas_->Page(nombre);
    if (hoja == nullptr) return;
    // The page code is the number after the six letters of "TsEqui": "TsEqui63" gives 63. A name
    // without a number there gives 0, and the code must fit in eight bits. It is stored before the
    // page is built or refreshed, so that work already runs under the new code.
    const std::uint8_t codigo = static_cast<std::uint8_t>(nombre.mid(6).toInt());
    entorno_.Programa.Estado.PantallaEquiActual = codigo;
    if (nombre == QLatin1String("TsEqui25")) {
      if (equipos_ == nullptr) {
        Ocultar(hoja);
        equipos_ = new TFormEquipos(ctx_, entorno_.Programa.Estado.RutaConfigIni());
        equipos_->RefrescarAvisos = entorno_.RefrescarAvisos;
        equipos_->IncrustarEn(hoja);
      } else {
        equipos_->Refrescar();
      }
      return;
    }
    if (nombre == QLatin1String("TsEqui63")) {
      if (trabajos_ == nullptr) {
        Ocultar(hoja);
        trabajos_ = new TFormTrabajosEqui(ctx_, entorno_.Programa.Estado.RutaConfigIni());
        // The machine is read when the action runs, so the editor opens on the one the works page
        // stands on at that moment.
        trabajos_->EditarEquipo = [this] { EditarEquipo(trabajos_->Pagina().Equipos().Equipo()); };
        trabajos_->RefrescarAvisos = entorno_.RefrescarAvisos;
        trabajos_->VerHistorico = [this] {
          {
            // The inner block destroys the history window before the page code goes back to the
            // works tab, so nothing it does on closing can overwrite that code.
            TFormHistoTrabajosEqui historico(ctx_, entorno_.Programa.Estado.RutaConfigIni(), trabajos_);
            historico.ShowModal();
          }
          entorno_.Programa.Estado.PantallaEquiActual = kPaginaTrabajosEqui;
        };
        trabajos_->IncrustarEn(hoja);
      } else {
        trabajos_->Refrescar();
      }
      return;
    }
    // The opener is called on every show, so it must itself tell the first time from later ones.
    // With none registered the return comes before Ocultar, and the placeholder label stays
    // visible.
    const auto* abrir = app::shell::Registro().BuscarSubpagina<TSubpaginaEquiposFirma>(kPcEquiposEqui,
                                                                                        nombre.toStdString());
    if (abrir == nullptr) return;
    Ocultar(hoja);
    (*abrir)(entorno_, hoja);
  }

  // The machine editor from another tab: the register's own action when the
  // register exists (its rights and messages), else the editor alone.
  void EditarEquipo(int equipo) {
    if (equipos_ != nullptr) {
      // Editar takes no machine, so the register is first refreshed with the wanted one.
      equipos_->Pagina().Refrescar(equipo);
      equipos_->Editar();
      return;
    }
    // Without the register its checks don't run, so the right to modify is tested here; machine 0
    // means there is nothing to edit.
    if (equipo == 0 || !entorno_.Programa.Estado.fModificar()) return;
    TFormEdEquipos editor(ctx_, equipo, entorno_.Principal);
    editor.ShowModal();
  }

  TEntornoModulos entorno_;
  calc::CalcContext ctx_;
  platform::TPageControl* pestanas_ = nullptr;
  QPointer<TFormEquipos> equipos_;
  QPointer<TFormTrabajosEqui> trabajos_;
};

}  // namespace

void RegistrarEquipos(app::shell::TRegistroModulos& registro) {
  // Without the module nothing below is registered: neither the page nor the actions, catalogues
  // and notice.
  if (!registro.Modulo("equipment")) return;
  registro.Pagina(kPaginaEquipos,
                  [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloEquipos>(e); });
  // The main window's filter of the archived machines, and its removal.
  registro.Accion("AccionFiltroHistoEquipos", [](const TEntornoModulos& e) {
    const calc::CalcContext ctx = app::lists::ContextoPrograma(e.Programa);
    TFormFiltroEquipos::Historico(ctx, e.Programa.Estado.RutaConfigIni(), e.Principal)->ShowModal();
    return true;
  });
  registro.Accion("AccionEliminarFiltroHistoEquipos", [](const TEntornoModulos& e) {
    EliminarFiltroHistoEquipos(e.Programa.Estado.RutaConfigIni());
    return true;
  });
  registro.Habilitada("AccionEliminarFiltroHistoEquipos", [](const TEntornoModulos& e) {
    // The answer is read from the stored filter each time, so it follows the filter dialog and the
    // removal action without any flag to keep in step.
    return FiltroAplicado(LeerFiltroHistoEquipos(e.Programa.Estado.RutaConfigIni()));
  });
  // The catalogue actions of the main window.
  using C = app::shell::TCatalogo;
  // Pairs each main-window catalogue action with the catalogue it opens; all of them go through
  // the same window function.
  const std::pair<C, TCatalogoEqui> catalogos[] = {{C::MarcasEqui, TCatalogoEqui::Marcas},
                                                   {C::ModelosEqui, TCatalogoEqui::Modelos},
                                                   {C::TiposEqui, TCatalogoEqui::Tipos},
                                                   {C::LocaEqui, TCatalogoEqui::Localizaciones},
                                                   {C::TareasManttoEqui, TCatalogoEqui::Tareas}};
  for (const auto& [accion, catalogo] : catalogos)
    registro.Catalogo(accion, [catalogo](const TEntornoModulos& e) {
      const auto* abrir = app::shell::Registro().BuscarVentana<TCatalogoEquiFirma>(kCatalogoEqui);
      // Returning false reports that no catalogue window is registered.
      if (abrir == nullptr) return false;
      (*abrir)(app::lists::ContextoPrograma(e.Programa), &e.Programa.Bases, catalogo, 0, 0, false, e.Principal);
      return true;
    });
  // "Mantenimiento Pendiente de Equipos": the pending list, modal, under
  // page code 49 while open.
  registro.Aviso(app::shell::TAccionAviso::ManttoPdteEqui, [](const TEntornoModulos& e) {
    app::shell::TEstadoPrograma& estado = e.Programa.Estado;
    const std::uint8_t antes = estado.PantallaEquiActual;
    const calc::CalcContext ctx = app::lists::ContextoPrograma(e.Programa);
    // With nothing pending no window opens; the notices are still refreshed, so one that is out of
    // date can be updated.
    if (!HayPendientesEqui(ctx)) {
      if (e.RefrescarAvisos) e.RefrescarAvisos();
      return true;
    }
    {
      TFormManttoPdteEqui ventana(ctx, e.Principal);
      ventana.RefrescarAvisos = e.RefrescarAvisos;
      // The window gets an edit action only if a maintenance editor is registered. The lambda
      // keeps the addresses of ctx and ventana, which holds because ctx is declared outside this
      // block and ShowModal returns before either is destroyed.
      if (const auto* editor = app::shell::Registro().BuscarVentana<TEditorManttoPendienteFirma>(kEditorManttoPendiente))
        ventana.EditarMantenimiento = [&ctx, editor, owner = &ventana](int equipo) { return (*editor)(ctx, equipo, owner); };
      ventana.ShowModal();
    }
    // Restored after the block, once the window is destroyed, so the tab underneath gets its own
    // code back.
    estado.PantallaEquiActual = antes;
    // Maintenance may have been added while the window was open, so the notices are refreshed once
    // more.
    if (e.RefrescarAvisos) e.RefrescarAvisos();
    return true;
  });
}

}  // namespace equipos
