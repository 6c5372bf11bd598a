/*
 * Builds the breakdown editor's window on top of TVentanaEdAveria: the constructor creates the
 * controls page by page, binds them to the working values in editor_, and adds the buttons last.
 * Typed text is taken over by LeerControles, while picks from lists go to the editor through its
 * own Elegir and Quitar calls. Anything that changes what the lists or groups show ends in Pintar.
 * FormShow supplies what the base needs to show the breakdown, including how the list of each line
 * page is made.
 */
#include "app/equipment/forms/form_ed_averias_equi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/equipment/forms/botones_editores_equi.h"
#include "app/equipment/forms/form_lineas_equi.h"
#include "app/kit/documento_escaneado.h"
#include "app/kit/forms/combo_eleccion.h"
#include "app/kit/forms/combos_catalogo.h"
#include "common/controles_fecha.h"

namespace equipos {

QLayout* TFormEdAveriasEqui::ConCatalogo(QComboBox* combo, const char* boton, const char* ayuda,
                                         catalogos::TCatalogo catalogo) {
  // What has been typed is read into the editor before the lists are refilled and painted;
  // painting first would put older values over it.
  return ListaConCatalogoEqui(ctx_, combo, boton, ayuda, catalogo, this, [this] {
    LeerControles();
    LlenarListas();
    Pintar();
  });
}

void TFormEdAveriasEqui::EliminarGrupoActual() {
  // The code to remove travels in the item's Qt::UserRole, so the text shown plays no part. With
  // no current item there is nothing to remove and nothing is repainted.
  QListWidgetItem* item = grupos_->currentItem();
  if (item == nullptr) return;
  editor_->EliminarGrupo(item->data(Qt::UserRole).toInt());
  Pintar();
}

TFormEdAveriasEqui::TFormEdAveriasEqui(const calc::CalcContext& ctx, int modo, int equipo, int averia,
                                       QWidget* owner)
    : TVentanaEdAveria(ctx, owner, modo, equipo, averia) {
  setObjectName("TFormEdAveriasEqui");
  setWindowTitle("Editar Averia de Equipo");
  resize(861, 511);
  const TPaginasEditor paginas_editor = CrearPaginas("PcEdAverias", "PnlDatos");
  // The names bind by position, so they depend on the order in which TPaginasEditor declares its
  // members.
  auto [raiz, paginas, datos, filas, campos] = paginas_editor;
  auto* campos2 = new QFormLayout;
  filas->addLayout(campos2);
  // The layout is a parameter so that the same helper can fill either of the two columns, campos
  // or campos2.
  auto edit = [&](QFormLayout* en, const char* nombre, const char* etiqueta) { return EditDatos(en, nombre, etiqueta); };
  fecha_inicio_ = edit(campos, "EditFeAveria", "Fecha Entrada");
  fecha_fin_ = edit(campos, "EditFeSalida", "Fecha Salida");
  taller_ = new QComboBox;
  taller_->setObjectName("CbTaller");
  taller_->setMaxVisibleItems(30);
  campos->addRow("Taller", ConCatalogo(taller_, "BtnBdAuxTalleres", "Base de datos auxiliar de Talleres",
                                       catalogos::TCatalogo::Talleres));
  factura_ = edit(campos, "EditFactura", "Factura");
  gar_rep_ = edit(campos, "EditGarRep", "Garant. Rep.");
  gar_rep_->setToolTip("Garantía de la reparación");
  gar_mat_ = edit(campos, "EditGarMat", "Garant. Mat.");
  gar_mat_->setToolTip("Garantía de los materiales");
  fecha_pedido_ = edit(campos, "EditFechaPedido", "Fecha Pedido");
  albaran_ = edit(campos, "EditAlbaran", "Albarán");
  horas_ = edit(campos, "EditHoras", "Horas Equipo");
  common::PrepararEditNumero(horas_, true, false);
  // This call comes before the first use of grupo_ and grupos_, which the lines below configure
  // and place in the second column.
  CrearGrupos();
  grupo_->setMaxVisibleItems(30);
  campos2->addRow("Grupo Avería", ConCatalogo(grupo_, "BtnGruposAverias", "Base de datos auxiliar de Grupos de Averías",
                                              catalogos::TCatalogo::GrupoAverias));
  grupos_->setToolTip("Doble click: Eliminar Grupo de Avería");
  // The pop-up action works on the list's current item, through EliminarGrupoActual.
  AccionEmergenteEqui(grupos_, "AccionEliminarGrupoAverReali", "Eliminar Grupo de Avería", this,
                      [this] { EliminarGrupoActual(); });
  campos2->addRow(QString(), grupos_);
  servicio_ = new QComboBox;
  servicio_->setObjectName("CbServicio");
  servicio_->setMaxVisibleItems(30);
  campos2->addRow("Servicio", ConCatalogo(servicio_, "BtnBdAuxServicios", "Base de datos auxiliar de Servicios",
                                          catalogos::TCatalogo::Servicios));
  auto* documentos = new QGroupBox(" Documentos escaneados ");
  auto* capa_doc = new QFormLayout(documentos);
  auto documento = [&](const char* nombre, const char* boton, const char* etiqueta) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    e->setMaxLength(250);
    // textEdited fires for the user's typing only, so text set by the program does not come back
    // through here as a change.
    connect(e, &QLineEdit::textEdited, this, [this] {
      LeerControles();
      ActualizarBotonAceptar();
    });
    // A path put in by the file chooser raises no textEdited, so the chooser gets its own callback
    // with the same two steps: read the controls, then refresh the accept button.
    capa_doc->addRow(QString::fromUtf8(etiqueta),
                     DocumentoConSelectorEqui(ctx_, e, boton, kit::FiltroDocumentosEscaneados(), this, [this] {
                       LeerControles();
                       ActualizarBotonAceptar();
                     }));
    return e;
  };
  anverso_ = documento("EditAnverso", "BtnSelFicheroA", "Anverso");
  reverso_ = documento("EditReverso", "BtnSelFicheroR", "Reverso");
  campos2->addRow(documentos);
  const auto aceptar = [this] { ActualizarBotonAceptar(); };
  // A workshop picked goes to the editor by its code and an emptied choice goes to QuitarTaller;
  // the accept button is then judged again. The services list below is wired the same way.
  kit::ConectarEleccion(
      taller_, this, [this](int codigo) { editor_->ElegirTaller(codigo); },
      [this] { editor_->QuitarTaller(); }, aceptar);
  kit::ConectarEleccion(
      servicio_, this, [this](int codigo) { editor_->ElegirServicio(codigo); },
      [this] { editor_->QuitarServicio(); }, aceptar);
  paginas->addTab(datos, "Datos Avería");

  auto* descripcion = new QWidget;
  descripcion->setObjectName("PanelDatos1");
  auto* textos = new QFormLayout(descripcion);
  auto memo = [&](const char* nombre, const char* etiqueta) {
    QPlainTextEdit* m = MemoDatos(nombre);
    textos->addRow(QString::fromUtf8(etiqueta), m);
    return m;
  };
  averia_ = memo("DbMAveria", "Descripción de la Avería");
  reparacion_ = memo("DbMReparacion", "Descripción de la Reparación");
  notas_ = memo("DbmObservaciones", "Notas");
  paginas->addTab(descripcion, "Descripcion");
  // The order of these pages matters: FormShow turns a page's position into a ListaAveriaEqui
  // value, so page 0, "Horas Trabajo", gets the list numbered 0. A page moved or inserted here
  // needs the same change in that enumeration.
  hojas_ = HojasLineas(paginas, {{"TsHorasTrab", "Horas Trabajo"},
                                 {"TsMateriales", "Materiales"},
                                 {"TsTrabajosEx", "Trabajos Extermos"}});

  // Binding comes after all the edits exist. The three dates below are fields of this class, so
  // they are added by hand to campos_, which receives the addresses of members of editor_->Datos;
  // that object must stay in place while the window uses them.
  EnlazarCampos(kit::TFormatoNumero::DosOVacio);
  campos_.Fecha(gar_rep_, &editor_->Datos.GarantiaRep);
  campos_.Fecha(gar_mat_, &editor_->Datos.GarantiaMat);
  campos_.Fecha(fecha_pedido_, &editor_->Datos.FechaPedido);

  AnadirBotones(raiz);
}

TFormEdAveriasEqui::~TFormEdAveriasEqui() = default;

// Hands the base class the names of the two data panels and a factory for the line lists. The
// factory is called with a page's index, a callback to run afterwards and the page that will hold
// the list.
void TFormEdAveriasEqui::FormShow() {
  MostrarAveria(
      {"PnlDatos", "PanelDatos1"}, false,
      [&](std::size_t i, std::function<void()> tras, QWidget* hoja) {
        return CrearListaEqui(ctx_, *editor_, ListaAveriaEqui(static_cast<int>(i)), ctx_.estado->RutaConfigIni(),
                              std::move(tras), hoja);
      },
      true);
}

}  // namespace equipos
