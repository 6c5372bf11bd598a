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

#include "app/breakdowns/forms/lista_grupos_averia.h"
#include "app/calc/calc_datos.h"
#include "app/equipment/forms/form_lineas_equi.h"
#include "app/equipment/forms/botones_editores_equi.h"
#include "app/kit/documento_escaneado.h"
#include "common/controles_fecha.h"

namespace equipos {

namespace {

QString TextoFechaAver(const QDate& d) { return d.isValid() ? d.toString("dd/MM/yyyy") : QString(); }
QDate FechaDeTextoAver(const QLineEdit* e) { return QDate::fromString(e->text(), "dd/MM/yyyy"); }

}  // namespace

QLayout* TFormEdAveriasEqui::ConCatalogo(QComboBox* combo, const char* boton, const char* ayuda,
                                         catalogos::TCatalogo catalogo) {
  return ListaConCatalogoEqui(ctx_, combo, boton, ayuda, catalogo, this, [this] {
    LeerControles();
    LlenarListas();
    Pintar();
  });
}

void TFormEdAveriasEqui::EliminarGrupoActual() {
  QListWidgetItem* item = grupos_->currentItem();
  if (item == nullptr) return;
  editor_->EliminarGrupo(item->data(Qt::UserRole).toInt());
  Pintar();
}

TFormEdAveriasEqui::TFormEdAveriasEqui(const calc::CalcContext& ctx, int modo, int equipo, int averia,
                                       QWidget* owner)
    : TVentanaEditorDocumento(owner), ctx_(ctx), editor_(std::make_unique<TEditorAveriaEqui>(ctx, modo, equipo, averia)) {
  setObjectName("TFormEdAveriasEqui");
  setWindowTitle("Editar Averia de Equipo");
  resize(861, 511);
  const TPaginasEditor paginas_editor = CrearPaginas("PcEdAverias", "PnlDatos");
  QVBoxLayout* raiz = paginas_editor.raiz;
  QTabWidget* paginas = paginas_editor.paginas;
  QWidget* datos = paginas_editor.datos;
  QHBoxLayout* filas = paginas_editor.filas;
  auto* campos = new QFormLayout;
  auto* campos2 = new QFormLayout;
  filas->addLayout(campos);
  filas->addLayout(campos2);
  auto edit = [&](QFormLayout* en, const char* nombre, const char* etiqueta) { return EditDatos(en, nombre, etiqueta); };
  fecha_ini_ = edit(campos, "EditFeAveria", "Fecha Entrada");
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
  grupo_ = new QComboBox;
  grupo_->setObjectName("CbGrupoAveria");
  grupo_->setMaxVisibleItems(30);
  campos2->addRow("Grupo Avería", ConCatalogo(grupo_, "BtnGruposAverias", "Base de datos auxiliar de Grupos de Averías",
                                              catalogos::TCatalogo::GrupoAverias));
  grupos_ = new QListWidget;
  grupos_->setObjectName("GridGrupoAver");
  grupos_->setToolTip("Doble click: Eliminar Grupo de Avería");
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
    connect(e, &QLineEdit::textEdited, this, [this] {
      LeerControles();
      ActualizarBotonAceptar();
    });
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
  connect(taller_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    const int codigo = taller_->itemData(i).toInt();
    if (codigo > 0) {
      editor_->ElegirTaller(codigo);
    } else {
      editor_->QuitarTaller();
    }
    ActualizarBotonAceptar();
  });
  connect(servicio_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    const int codigo = servicio_->itemData(i).toInt();
    if (codigo > 0) {
      editor_->ElegirServicio(codigo);
    } else {
      editor_->QuitarServicio();
    }
    ActualizarBotonAceptar();
  });
  averias::ConectarGruposAveria(
      this, grupo_, grupos_, [this](int grupo) { return editor_->AnadirGrupo(grupo); },
      [this](int fila) { return editor_->EliminarGrupo(fila); }, [this] { Pintar(); });
  paginas->addTab(datos, "Datos Avería");

  auto* descripcion = new QWidget;
  descripcion->setObjectName("PanelDatos1");
  auto* textos = new QFormLayout(descripcion);
  auto memo = [&](const char* nombre, const char* etiqueta) {
    auto* m = new QPlainTextEdit;
    m->setObjectName(nombre);
    textos->addRow(QString::fromUtf8(etiqueta), m);
    connect(m, &QPlainTextEdit::textChanged, this, [this] {
      if (pintando_) return;
      LeerControles();
      ActualizarBotonAceptar();
    });
    return m;
  };
  averia_ = memo("DbMAveria", "Descripción de la Avería");
  reparacion_ = memo("DbMReparacion", "Descripción de la Reparación");
  observaciones_ = memo("DbmObservaciones", "Notas");
  paginas->addTab(descripcion, "Descripcion");
  for (const char* nombre : {"TsHorasTrab", "TsMateriales", "TsTrabajosEx"}) {
    auto* hoja = new QWidget;
    hoja->setObjectName(nombre);
    hojas_.push_back(hoja);
  }
  paginas->addTab(hojas_[0], "Horas Trabajo");
  paginas->addTab(hojas_[1], "Materiales");
  paginas->addTab(hojas_[2], "Trabajos Extermos");

  AnadirBotones(raiz);
}

TFormEdAveriasEqui::~TFormEdAveriasEqui() = default;

void TFormEdAveriasEqui::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  editor_->Mostrar();
  setWindowTitle(editor_->Titulo());
  LlenarListas();
  findChild<QWidget*>("PnlDatos")->setEnabled(editor_->DatosHabilitados());
  findChild<QWidget*>("PanelDatos1")->setEnabled(editor_->DatosHabilitados());
  if (!lineas_[0] && editor_->Averia() > 0) {
    const QString ini = ctx_.estado->RutaConfigIni();
    const auto tras = [this] { ActualizarBotonAceptar(); };
    for (std::size_t i = 0; i < lineas_.size(); ++i) {
      lineas_[i] = CrearListaEqui(ctx_, *editor_, ListaAveriaEqui(static_cast<int>(i)), ini, tras, hojas_[i]);
      lineas_[i]->IncrustarEn(hojas_[i]);
      // Painted now, not only when its page first shows (a modal run or a
      // picture of the window sees the record's lines).
      lineas_[i]->Refrescar();
    }
  }
  Pintar();
}

void TFormEdAveriasEqui::LlenarListas() {
  auto llenar = [this](QComboBox* combo, const char* sql, const char* campo) {
    combo->clear();
    combo->addItem(QString(), 0);
    calc::TConsulta q(ctx_, calc::TBase::Principal, {sql});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      combo->addItem(calc::Texto(q.Campo(campo)), calc::Entero(q.Campo("CODIGO")));
    }
  };
  llenar(taller_, "Select * Into Memory DbTalleres from Talleres Order By Taller", "TALLER");
  llenar(servicio_, "Select * Into Memory DbServicios from Servicios Order By Servicio", "SERVICIO");
  llenar(grupo_, "Select * Into Memory DbGrupos from GrupoAverias Order By Grupo", "GRUPO");
}

void TFormEdAveriasEqui::Pintar() {
  pintando_ = true;
  const TEditorAveriaEqui::TDatos& d = editor_->Datos;
  fecha_ini_->setText(TextoFechaAver(d.FechaInicio));
  fecha_fin_->setText(TextoFechaAver(d.FechaFin));
  gar_rep_->setText(TextoFechaAver(d.GarantiaRep));
  gar_mat_->setText(TextoFechaAver(d.GarantiaMat));
  fecha_pedido_->setText(TextoFechaAver(d.FechaPedido));
  horas_->setText(d.Horas > 0 ? common::FormatearNumero(d.Horas, 2) : QString());
  factura_->setText(d.Factura);
  albaran_->setText(d.Albaran);
  anverso_->setText(d.Anverso);
  reverso_->setText(d.Reverso);
  taller_->setCurrentIndex(std::max(0, taller_->findData(d.Taller)));
  servicio_->setCurrentIndex(std::max(0, servicio_->findData(d.Servicio)));
  if (averia_->toPlainText() != d.Averia) averia_->setPlainText(d.Averia);
  if (reparacion_->toPlainText() != d.Reparacion) reparacion_->setPlainText(d.Reparacion);
  if (observaciones_->toPlainText() != d.Observaciones) observaciones_->setPlainText(d.Observaciones);
  averias::PintarGruposAveria(grupo_, grupos_, editor_->Grupos());
  pintando_ = false;
  ActualizarBotonAceptar();
}

void TFormEdAveriasEqui::LeerControles() {
  TEditorAveriaEqui::TDatos& d = editor_->Datos;
  d.FechaInicio = FechaDeTextoAver(fecha_ini_);
  d.FechaFin = FechaDeTextoAver(fecha_fin_);
  d.GarantiaRep = FechaDeTextoAver(gar_rep_);
  d.GarantiaMat = FechaDeTextoAver(gar_mat_);
  d.FechaPedido = FechaDeTextoAver(fecha_pedido_);
  d.Horas = common::NumeroDeEdit(horas_).value_or(0);
  d.Factura = factura_->text().toUpper().left(12);
  d.Albaran = albaran_->text().toUpper().left(12);
  d.Anverso = anverso_->text().left(250);
  d.Reverso = reverso_->text().left(250);
  d.Averia = averia_->toPlainText();
  d.Reparacion = reparacion_->toPlainText();
  d.Observaciones = observaciones_->toPlainText();
}

bool TFormEdAveriasEqui::AceptarHabilitado() const { return editor_->AceptarHabilitado(); }

}  // namespace equipos
